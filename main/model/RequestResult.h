#pragma once
// What became of one request the link sent on a command's behalf, so that
// the command announces a change only when the controller took it.
#include <cstdint>

enum class RequestOutcome : uint8_t {
  Taken,    // answered without an error digit (one unanswered by design: sent and not refused)
  Refused,  // answered with an error digit
  NotSent,  // never went out: no link, another wait held the link, or it did not fit a frame
  GivenUp,  // went out and was given up: 4303/4304 answered No, or the link ended meanwhile
};

class [[nodiscard]] RequestResult {
 public:
  static constexpr RequestResult Taken() { return RequestResult(RequestOutcome::Taken, 0); }
  static constexpr RequestResult Refused(uint8_t digit) {
    return RequestResult(RequestOutcome::Refused, digit);
  }
  static constexpr RequestResult NotSent() { return RequestResult(RequestOutcome::NotSent, 0); }
  static constexpr RequestResult GivenUp() { return RequestResult(RequestOutcome::GivenUp, 0); }

  constexpr RequestOutcome Outcome() const { return outcome_; }
  // The error digit of a refusal; 0 otherwise.
  constexpr uint8_t Digit() const { return digit_; }
  constexpr bool IsTaken() const { return outcome_ == RequestOutcome::Taken; }
  // The link got no answer for it: not sent, or given up.
  constexpr bool Lost() const {
    return outcome_ == RequestOutcome::NotSent || outcome_ == RequestOutcome::GivenUp;
  }
  // Taken, as the link's bool results have always read.
  constexpr operator bool() const { return IsTaken(); }
  constexpr bool operator==(const RequestResult&) const = default;

 private:
  constexpr RequestResult(RequestOutcome outcome, uint8_t digit) : outcome_(outcome), digit_(digit) {}
  RequestOutcome outcome_;
  uint8_t digit_;
};
