#pragma once
// Reader of a Jet database file of the former engine, read-only, through
// Debian's mdbtools library. Only user tables are listed; each value is
// bounded by the library's bind buffer, which is sized to the longest value
// a Jet column can hold.
#include "install/LectorBaseDatos.h"

struct _MdbHandle;

namespace install {

class LectorJet : public ILectorBaseDatos {
public:
    // Raises vb::Error (a damaged database, naming the file) when the file
    // is not a readable Jet file.
    explicit LectorJet(const QString& p_strRuta);
    ~LectorJet() override;
    LectorJet(const LectorJet&) = delete;
    LectorJet& operator=(const LectorJet&) = delete;

    QString ruta() const override { return ruta_; }
    QStringList tablas() const override;
    QStringList columnas(const QString& p_strTabla) const override;
    void recorrer(const QString& p_strTabla,
                  const std::function<bool(const std::vector<vb::Variant>&)>& p_Fila) const override;

private:
    void* mdb_ = nullptr;  // MdbHandle*
    QString ruta_;
};

}  // namespace install
