#pragma once
// Builder<T>: the base of the publisher records' builders, which fill the SDK's defaults.

namespace ZelSDK {

template <class T> class Builder {
  public:
    virtual ~Builder() = default;
    virtual T builder() = 0;
};

} // namespace ZelSDK
