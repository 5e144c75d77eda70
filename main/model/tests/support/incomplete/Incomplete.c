/* A simulator library that lacks PlcTimerPause: the loader must refuse it. */
#include <stdint.h>

/* One buffer holds both areas: record.image points at its start, and record.program at the 65536
   bytes that begin right behind the first 46434, so the two never overlap. */
static uint8_t image[46434 + 65536];
static uint8_t flags[256];
static struct {
  uint8_t* image;
  uint8_t* program;
  const uint8_t* flags;
  uint32_t word;
} record = {image, image + 46434, flags, 0};

void* GetPlcInterface(void) { return &record; }
void SolveLadder(int32_t mode) { (void)mode; }
int32_t SimulatorVersion(void) { return 1; }
void PlcMovePowerHistory(uint16_t from, uint16_t to, uint16_t count) { (void)from, (void)to, (void)count; }
void PlcClearPowerHistory(uint16_t start, uint16_t count) { (void)start, (void)count; }
