// Per-program resource definitions read by the shared resource script.
#pragma once
#define PANSET_STEM "PANSETB1"
