#pragma once

// A seam for the tests of the Windows file layer, which cannot fill a disk of their own.

namespace os::test_seam {

// From now on the disk takes `characters` more and then fails a write as a full disk does, after taking
// what fits without saying so; below 0, the disk's own room counts again.
void limit_free_space(long long characters);

}  // namespace os::test_seam
