#pragma once
// A core header for core's own files only.
