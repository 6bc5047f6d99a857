// A message service for tests: records every box and answers from a queue
// (the first button of the set when the queue is empty). Installs itself for
// its lifetime.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/MessageService.h"

namespace curvix::testsupport {

class RecordingMessageService final : public MessageService {
 public:
  RecordingMessageService() : previous_(SetMessageService(this)) {}
  ~RecordingMessageService() override { SetMessageService(previous_); }

  int ShowMessage(const MessageRequest& request) override {
    Boxes.push_back(request);
    if (!Answers.empty()) {
      int a = Answers.front();
      Answers.pop_front();
      return a;
    }
    switch (request.Buttons) {
      case vbYesNoCancel:
      case vbYesNo: return vbYes;
      case vbRetryCancel: return vbRetry;
      case vbAbortRetryIgnore: return vbAbort;
      default: return vbOK;
    }
  }

  // The texts of the boxes shown so far.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : Boxes) t.push_back(b.Text);
    return t;
  }
  std::string LastText() const { return Boxes.empty() ? std::string() : Boxes.back().Text; }
  void Clear() { Boxes.clear(); }

  std::vector<MessageRequest> Boxes;
  std::deque<int> Answers;

 private:
  MessageService* previous_;
};

}  // namespace curvix::testsupport
