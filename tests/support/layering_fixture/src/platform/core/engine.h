#pragma once
// A core header of the fixture.
