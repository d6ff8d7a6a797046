#pragma once

// The text that --help prints.
extern const char* const UsageText;
