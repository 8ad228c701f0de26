/*
 * Saves, shows and removes one key in the keyring, under the account name Keychain::claudeAccount.
 * Setting and clearing share one path, because clearing is saving an empty text. Showing tells
 * three cases apart: a key, an empty entry and no entry, of which the last exits with 1.
 */
#include "Verb.h"
#include "engines/Keychain.h"

#include <QFile>

namespace {

// Saves as the settings panel does: the text trimmed at both ends, so an
// empty text removes the key.
int save(const QString &text, QTextStream &out, QTextStream &err) {
    const QString key = text.trimmed();
    QString failure;
    if (!Keychain::save(QString::fromLatin1(Keychain::claudeAccount), key, &failure)) {
        err << failure << Qt::endl;
        return 1;
    }
    out << (key.isEmpty() ? "key removed" : "key saved") << Qt::endl;
    return 0;
}

QString readStandardInput() {
    // Takes one line, so input after the first line break is ignored. The line break stays in the
    // text read and is trimmed in save(); a blank line therefore removes the key.
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    return QString::fromUtf8(in.readLine());
}

} // namespace

Verb keyVerb() {
    return {"key",
            "key set [KEY]      save the Claude API key (read from standard input without KEY)\n"
            "key get            tell whether a key is saved and show its first 7 characters\n"
            "key clear          remove the saved key",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                const QString verb = args.value(0);
                if (verb == QLatin1String("set") && args.size() <= 2)
                    return save(args.size() == 2 ? args[1] : readStandardInput(), out, err);
                if (verb == QLatin1String("clear") && args.size() == 1)
                    return save(QString(), out, err);
                if (verb == QLatin1String("get") && args.size() == 1) {
                    const auto key = Keychain::read(QString::fromLatin1(Keychain::claudeAccount));
                    if (key) {
                        out << "saved " << key->left(7) << Qt::endl;
                        return 0;
                    }
                    // Nothing was read, yet an entry is reported: that is told apart from having
                    // none and counts as saved.
                    if (Keychain::hasClaudeKey()) {
                        out << "saved (empty)" << Qt::endl;
                        return 0;
                    }
                    // The answer goes to the normal output, where a script can read it, and the
                    // explanation to the error output.
                    out << "none" << Qt::endl;
                    err << "no Claude API key is saved in the keyring" << Qt::endl;
                    return 1;
                }
                err << "usage: quillory-tool key set [KEY] | get | clear" << Qt::endl;
                return 2;
            }};
}
