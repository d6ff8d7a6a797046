#pragma once

#include "operations/IMessageDialogs.h"

#include <string>
#include <vector>

// Answers every question with a preset answer and records what was shown.
class RecordingDialogs : public IMessageDialogs {
public:
    explicit RecordingDialogs(bool answer = false) : FAnswer(answer) {}

    void ShowError(const std::u16string& text) override { Errors.push_back(text); }
    bool Confirm(const std::u16string& text) override {
        Questions.push_back(text);
        return FAnswer;
    }
    void ShowInformation(const std::u16string& text) override { Notices.push_back(text); }

    std::size_t Count() const { return Errors.size() + Questions.size() + Notices.size(); }

    std::vector<std::u16string> Errors;
    std::vector<std::u16string> Questions;
    std::vector<std::u16string> Notices;

private:
    bool FAnswer;
};
