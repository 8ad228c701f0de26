#pragma once

#include "platform/languagemodel/LanguageModel.h"

#include <memory>

// The system's language model: on this platform the embedded note writer,
// always available, needing no network and no weights.
namespace SystemLanguageModel {

std::shared_ptr<const LanguageModel> defaultModel();

} // namespace SystemLanguageModel
