// fixed_eigen_blocking: while it lives, Eigen blocks its matrix products for the same cache
// sizes on every machine, so that a product sums its terms in the same order everywhere and
// the check's figures are the same to the bit; the sizes found before are restored after.
#include "check/check.h"

#include <Eigen/Core>

fixed_eigen_blocking::fixed_eigen_blocking() {
    saved[0] = static_cast<long>(Eigen::l1CacheSize());
    saved[1] = static_cast<long>(Eigen::l2CacheSize());
    saved[2] = static_cast<long>(Eigen::l3CacheSize());
    Eigen::setCpuCacheSizes(32 * 1024, 1024 * 1024, 8 * 1024 * 1024);
}

fixed_eigen_blocking::~fixed_eigen_blocking() {
    Eigen::setCpuCacheSizes(saved[0], saved[1], saved[2]);
}
