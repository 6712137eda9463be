# A small tree for the layering check's own test: progress may reach core, not the window.
set(CC_LAYER_TARGET_platform_core "cc_platform_core")
set(CC_LAYER_REACH_platform_core "platform/core")
set(CC_LAYER_TARGET_platform_desktop "cc_platform_desktop")
set(CC_LAYER_REACH_platform_desktop "platform/desktop;platform/core")
set(CC_LAYER_TARGET_progress "cc_progress")
set(CC_LAYER_REACH_progress "progress;platform/core")
set(CC_LAYER_FOLDERS "platform/core;platform/desktop;progress")
