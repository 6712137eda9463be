#pragma once
// The city's advertisements for made-up local products, painted by the game at start-up and
// kept in the texture library under the names below.

#include <array>
#include <string>

namespace cc {

inline constexpr std::array<const char*, 6> kAdvertisementPictures = {
    "ad_choyxona", "ad_issiq_non", "ad_qovun_cola", "ad_tezkor", "ad_osh_plov", "ad_samsa"};

// Paints every advertisement (once per run; later calls keep the pictures already made).
void MakeAdvertisementPictures();

}  // namespace cc
