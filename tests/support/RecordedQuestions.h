// Records the questions documents ask while sampling (a store that cannot be
// made: Retry or Cancel), as the boxes the window shows for them, and answers
// from a queue (Retry, the first button, when it is empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/MessageRequest.h"
#include "platform/RuntimeFailure.h"
#include "view/DocumentModel.h"

namespace curvix::testsupport {

class RecordedQuestions {
 public:
  RecordedQuestions() = default;
  RecordedQuestions(const RecordedQuestions&) = delete;
  RecordedQuestions& operator=(const RecordedQuestions&) = delete;

  // The document asks here from now on.
  void Attach(DocumentModel& document) {
    document.RetrySampling = [this](const RuntimeFailure& failure) {
      Boxes.push_back({FailureText(failure), MsgButtons::RetryCancel, MsgIcon::Critical, failure.Source});
      MsgResult answer = MsgResult::Retry;
      if (!Answers.empty()) {
        answer = Answers.front();
        Answers.pop_front();
      }
      return answer == MsgResult::Retry;
    };
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : Boxes) t.push_back(b.Text);
    return t;
  }
  void Clear() { Boxes.clear(); }

  std::vector<MessageRequest> Boxes;
  std::deque<MsgResult> Answers;
};

}  // namespace curvix::testsupport
