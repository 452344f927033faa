// The displays' own ramps kept in the per-user profile, by the identity of
// the monitor on each output, so that a start after a forced kill finds the
// display's own colours under our tint.
#pragma once

#include "filter/kept_base.h"

class CProfileBaseStore : public BaseStore {
public:
    std::vector<unsigned char> Load(const std::wstring& device) override;
    void Save(const std::wstring& device, const std::vector<unsigned char>& bytes) override;
    int64_t Now() override;
};
