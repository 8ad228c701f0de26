import QtQuick
import Quillory

// The root view's prompt to recover unfinished recordings, loaded by its
// recovery overlay when it first shows (`contentView` is that overlay's).
RecoveryPrompt {
    onResume: sessionId => contentView.model.resumeRecording(sessionId)
}
