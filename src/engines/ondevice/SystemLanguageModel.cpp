#include "engines/ondevice/SystemLanguageModel.h"

#include "engines/ondevice/EmbeddedNoteModel.h"

namespace SystemLanguageModel {

std::shared_ptr<const LanguageModel> defaultModel() {
    // Stateless, so each caller may have its own.
    return std::make_shared<const EmbeddedNoteModel>();
}

} // namespace SystemLanguageModel
