#pragma once
// The numbers of the translation message list that the step-ladder check records:
// errors, and from 100 on warnings.

namespace quillcore {

enum StepFinding : int {
  sfToHeadWithoutOrg = 51,        // TO S0-S7 outside the loops without ORG
  sfToStepFromOrg = 52,           // TO of a step from an ORG network
  sfBreakInStep = 61,             // BREAK in a step network
  sfTooManyTos = 62,              // more than 16 TO in a network
  sfTooManyFroms = 63,            // more than 16 FROM
  sfBranchToHead = 65,            // a parallel branch to a loop head
  sfNoSuchStp = 66,               // TO a step without STP
  sfBranchStepTwice = 67,         // a step twice in parallel branches
  sfStpTwice = 68,                // a second STP of a step
  sfFromTwice = 69,               // a second FROM
  sfMergeToTransfer = 71,         // a merge FROM is the next TO
  sfTransferToBranch = 72,        // a transfer FROM is a branch TO
  sfLoopMismatch = 75,            // STP S0-S7 and STPEND unmatched
  sfOutsideLoop = 76,             // a step element outside the loops
  sfLoopCut = 77,                 // ORG + TO inside a loop
  sfBlockAcrossSteps = 78,        // a block or jump leaves its step
  sfBranchTooWide = 81,           // more than 16 branches side by side
  sfFromWithoutStp = 85,          // FROM without STP in the loop
  sfStpFromOtherLoopBranch = 86,  // STP reached from a branch of another loop
  sfSlotWithoutFrom = 87,         // a branch step never transfers
  sfSlotWrongFrom = 88,           // a branch step transfers wrongly
  sfMergeLevel = 90,              // a merge of another level
  sfMergeGroup = 91,              // a merge of another group
  sfMergeCount = 92,              // a merge of another size
  sfMergeWithoutBranch = 93,      // a merge without branch
  sfLoneFromInBranch = 94,        // a branch step left by a lone FROM
  sfLeavesBranch = 97,            // TO out of a branch
  sfEntersBranch = 98,            // TO into a branch
  sfOtherBranchLevel = 99,        // TO to a branch of another level
  sfLoopNotEntered = 100,         // (warning) a loop nothing enters
  sfLoopEnteredTwice = 101,       // (warning) a loop entered twice
  sfToOtherLoop = 102,            // (warning) TO into another loop
  sfNoToAtAll = 103,              // (warning) STP no TO leads to
  sfOnlyOutsideTos = 104,         // (warning) STP only outside TOs lead to
  sfStpFromOtherLoop = 105,       // (warning) STP a TO of another loop leads to
  sfStpWithoutFrom = 106,         // (warning) STP without FROM
  sfTransferToItself = 107,       // (warning) a transfer to itself
  sfFromWithoutTo = 108,          // (warning) FROM without TO
  sfMergeNotFromFirst = 109,      // (warning) a merge not led by its first step
};

}  // namespace quillcore
