#pragma once

#include "operations/IMessageDialogs.h"
#include "operations/OperationTexts.h"

#include <string>
#include <vector>

namespace zweifisch {

// Answers every question with a preset answer and records what was shown:
// errors, questions (in the words the window would show) and notices. List
// holds the texts; Convert turns a UTF-16 text into one of its entries, so
// that the window tests can keep them as a QStringList.
template <typename List, typename Convert> class TRecordingDialogsOf : public IMessageDialogs {
public:
    explicit TRecordingDialogsOf(bool answer = false) : Answer(answer) {}

    void ShowError(const std::u16string& text) override { Errors.push_back(Convert{}(text)); }
    void ShowInformation(const std::u16string& text) override {
        Notices.push_back(Convert{}(text));
    }
    bool Confirm(const std::u16string& text) override {
        Questions.push_back(Convert{}(text));
        return Answer;
    }
    bool ConfirmReplace(const std::u16string& fileName) override {
        return Confirm(ReplaceTargetText(fileName));
    }
    bool ConfirmLossyPassword(const std::u16string& text) override { return Confirm(text); }
    bool ConfirmImplausibleContent(const std::u16string& extension) override {
        return Confirm(ImplausibleContentText(extension));
    }

    std::size_t Count() const { return Errors.size() + Questions.size() + Notices.size(); }

    List Errors;
    List Questions;
    List Notices;
    bool Answer;
};

struct TKeepText {
    std::u16string operator()(const std::u16string& text) const { return text; }
};
using RecordingDialogs = TRecordingDialogsOf<std::vector<std::u16string>, TKeepText>;

} // namespace zweifisch
