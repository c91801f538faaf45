/*
 * Parsed documents and raw texts wait in two separate maps under one mutex, so a text left for a
 * file is not found by Take. Putting again for the same file replaces what was waiting.
 */
#include "platform/design/document_shelf.h"

namespace platform {

DocumentShelf& DocumentShelf::Global() {
  static DocumentShelf shelf;
  return shelf;
}

std::string DocumentShelf::Key(const std::filesystem::path& file) {
  std::error_code ec;
  // Different spellings meet in one key: with /g as the working directory, "a/../b.json" and
  // "/g/b.json" both give "/g/b.json". Symbolic links are not resolved, and a relative path's key
  // changes with the working directory.
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  return (ec ? file : absolute).lexically_normal().string();
}

void DocumentShelf::Put(const std::filesystem::path& file, Json document) {
  std::lock_guard lock(mutex_);
  documents_[Key(file)] = std::move(document);
}

void DocumentShelf::PutText(const std::filesystem::path& file, std::string text) {
  std::lock_guard lock(mutex_);
  texts_[Key(file)] = std::move(text);
}

std::optional<Json> DocumentShelf::Take(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  auto it = documents_.find(Key(file));
  if (it == documents_.end()) return std::nullopt;
  Json document = std::move(it->second);
  documents_.erase(it);
  return document;
}

std::optional<std::string> DocumentShelf::TakeText(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  auto it = texts_.find(Key(file));
  if (it == texts_.end()) return std::nullopt;
  std::string text = std::move(it->second);
  texts_.erase(it);
  return text;
}

void DocumentShelf::Clear() {
  std::lock_guard lock(mutex_);
  documents_.clear();
  texts_.clear();
}

}  // namespace platform
