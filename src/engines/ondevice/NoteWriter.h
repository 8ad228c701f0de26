#pragma once

#include "engines/ondevice/WrittenNote.h"

// The embedded, extractive note writer: no network, no model weights, the same
// note for the same words.
//
// From a transcript: sentences are cleaned (SpeechCleaner); commitments
// become action items (ActionItemFinder); in a conversation, decisions and
// open questions get sections of their own; every other sentence becomes one
// or more short points (PointWriter), repeats are merged (NotePoint), and the
// points are grouped into themes (TopicGrouper). The title joins the headings
// of the two largest themes; the overview says what the note covers, its
// most central sentence and how many action items it holds.
//
// Merging a new transcript into an existing note keeps the note's sections
// and their order, puts each new point under the section whose heading and
// points share most of its words, and groups only the points that fit no
// section into new sections.
namespace NoteWriter {

WrittenNote write(const QString &transcript);
WrittenNote merge(const WrittenNote &existing, const QString &transcript);

} // namespace NoteWriter
