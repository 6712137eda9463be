#pragma once
// The advertising SDK's diagnostic overlay: what the SDK knows (initialisation, adapters, ad
// units, test devices, consent, the ad on screen) over the game, with a close button.

namespace cc {

class AdsSdkSystem;
class GameObject;

GameObject* OpenAdInspectorPanel(AdsSdkSystem& sdk);

}  // namespace cc
