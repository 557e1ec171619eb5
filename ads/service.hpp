#pragma once
#include <memory>
#include <stdexcept>
#include <vector>

// What the locator raises for a second Set of one service class; the first instance stays.
struct ServiceAlreadySetError : std::logic_error {
    ServiceAlreadySetError() : std::logic_error("An instance of this service class has already been set!") {}
};

// One registered service class, so that ResetAll can clear them all without knowing their types.
class IServiceWrapper {
  public:
    virtual ~IServiceWrapper() = default;
    virtual void Unset() = 0;
};

template <class T>
class ServiceWrapper final : public IServiceWrapper {
  public:
    static inline T* instance = nullptr;
    void Unset() override { instance = nullptr; }
};

// The registry of the run's single services by class: Set once, then Get anywhere. Nothing is
// owned: a service unsets itself when it goes. Main thread only.
class Service {
  public:
    // Throws ServiceAlreadySetError (and changes nothing) when T has an instance already.
    template <class T>
    static void Set(T* instance) {
        if (ServiceWrapper<T>::instance) throw ServiceAlreadySetError();
        ServiceWrapper<T>::instance = instance;
        serviceWrapperList().push_back(std::make_unique<ServiceWrapper<T>>());
    }
    // nullptr when none is set.
    template <class T>
    static T* Get() {
        return ServiceWrapper<T>::instance;
    }
    template <class T>
    static bool IsSet() {
        return ServiceWrapper<T>::instance != nullptr;
    }
    // Clears the instance; its entry in the list stays until ResetAll.
    template <class T>
    static void Unset() {
        ServiceWrapper<T>::instance = nullptr;
    }
    // Clears every service, the last set first, and forgets the list.
    static void ResetAll() {
        auto& list = serviceWrapperList();
        for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->Unset();
        list.clear();
    }

  private:
    static std::vector<std::unique_ptr<IServiceWrapper>>& serviceWrapperList() {
        static std::vector<std::unique_ptr<IServiceWrapper>> list;
        return list;
    }
};
