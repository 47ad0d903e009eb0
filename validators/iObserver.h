#pragma once
#include <QString>

#include "vb/Variant.h"

namespace validators {

// Interfaces for observers and observed objects. The library's own classes
// of these names do nothing; a client implements them.
class iObserver {
public:
    virtual ~iObserver() = default;
    virtual void obsUpdate(vb::Variant& p_varDatos) { (void)p_varDatos; }
    void obsUpdate() {
        vb::Variant datos(qint32(0));
        obsUpdate(datos);
    }
};

class iObservable {
public:
    virtual ~iObservable() = default;
    virtual void addObserver(iObserver& p_obs, const QString& p_strClave) { (void)p_obs, (void)p_strClave; }
    virtual void deleteObserver(iObserver& p_obj, const QString& p_strClave) {
        (void)p_obj, (void)p_strClave;
    }
    virtual void deleteObservers() {}
    virtual qint16 countObserver() { return 0; }
    virtual void setChanged() {}
    virtual void clearChanged() {}
    virtual bool hasChanged() { return false; }
    virtual void notifyObservers(vb::Variant& p_varDatos) { (void)p_varDatos; }
};

}  // namespace validators
