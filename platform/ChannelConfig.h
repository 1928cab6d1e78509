#pragma once
// The build's channel and the start-up flag the channel services read.
class ChannelConfig {
 public:
  static inline int Channel = 4;
  static inline bool StartupFinished = false;
};
