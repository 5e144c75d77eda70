#pragma once
// Keeps the shared record table as it was: a test that patches it (through
// ResetFunParaDef) gets the stored values and lists back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "FunTables.h"

class TableGuard : public ::testing::Test {
 protected:
  void SetUp() override { std::copy(std::begin(FunDataTable), std::end(FunDataTable), saved_); }
  void TearDown() override {
    std::copy(std::begin(saved_), std::end(saved_), FunDataTable);
    FunDB.SetFunNameList();
  }

 private:
  TFunData saved_[kFunRecordCount];
};
