/*
 * Stands in for a window's fields, so that a test can run a command and then look at the texts it
 * left. RecordingFields forwards reads and writes to a MemoryFields it owns and logs the index of
 * each write.
 */
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "field_commands.h"

namespace decay::testing {

// Field texts held in memory, for the commands to read and set.
class MemoryFields final : public FieldArray {
 public:
  MemoryFields(std::string amount, std::string halfLife, std::string elapsedTime)
      : texts_{std::move(amount), std::move(halfLife), std::move(elapsedTime)} {}

  // at() throws std::out_of_range for an index outside the array.
  std::string Text(FieldIndex index) const override { return texts_.at(index); }
  void SetText(FieldIndex index, std::string_view text) override { texts_.at(index) = text; }

  const std::string& operator[](FieldIndex index) const { return texts_.at(index); }

 private:
  std::array<std::string, kFieldCount> texts_;
};

// The same, recording every field a command sets.
class RecordingFields final : public FieldArray {
 public:
  RecordingFields(std::string amount, std::string halfLife, std::string elapsedTime)
      : fields_(std::move(amount), std::move(halfLife), std::move(elapsedTime)) {}

  std::string Text(FieldIndex index) const override { return fields_.Text(index); }
  void SetText(FieldIndex index, std::string_view text) override {
    fields_.SetText(index, text);
    // Logged after the store, so a write that throws leaves no entry. Indexes stay in call order
    // and repeat when a field is set twice.
    setFields_.push_back(index);
  }

  const std::string& operator[](FieldIndex index) const { return fields_[index]; }
  const std::vector<FieldIndex>& setFields() const { return setFields_; }

 private:
  MemoryFields fields_;
  std::vector<FieldIndex> setFields_;
};

}  // namespace decay::testing
