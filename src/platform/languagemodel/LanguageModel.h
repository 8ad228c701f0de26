#pragma once

#include "platform/languagemodel/GenerationSchema.h"

#include <QJsonObject>
#include <QString>

// A language model that writes records of a given schema. Implementations
// are immutable once made: generate() runs on a worker thread and must touch
// nothing shared.
class LanguageModel {
public:
    enum class UnavailableReason {
        deviceNotEligible,
        appleIntelligenceNotEnabled,
        modelNotReady,
        other
    };

    struct Availability {
        bool available = true;
        UnavailableReason reason = UnavailableReason::other; // when not available

        static Availability ready() { return {}; }
        static Availability unavailable(UnavailableReason why) { return {false, why}; }
    };

    virtual ~LanguageModel() = default;

    virtual Availability availability() const = 0;

    // A record of schema, as a JSON object keyed by property names, written
    // under instructions for prompt. With includeSchema, the schema's text
    // is part of the input (and of the context window). Throws a
    // GenerationError.
    virtual QJsonObject generate(const QString &instructions, const QString &prompt,
                                 const GenerationSchema &schema, bool includeSchema) const = 0;
};
