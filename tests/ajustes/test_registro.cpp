// The main window finds the settings dialog under its menu command.
#include "ajustes/RegistroAjustes.h"
#include "shell/Componentes.h"

#include <gtest/gtest.h>

TEST(RegistroAjustes, ElMenuDeParametrosTieneSuDialogo) {
    auto& r = shell::RegistroVentanas::instancia();
    // The registry is one shared instance, so the entry is removed first: otherwise an earlier
    // registration could make the later checks pass without RegistrarAjustes doing anything.
    r.quitar(shell::Ventana::Parametros);
    EXPECT_FALSE(r.booRegistrada(shell::Ventana::Parametros));
    ajustes::RegistrarAjustes();
    EXPECT_TRUE(r.crear<std::unique_ptr<shell::IGesParamApp>>(shell::Ventana::Parametros) != nullptr);
    EXPECT_TRUE(r.crear<std::unique_ptr<shell::IInstalacionCIN>>(shell::Ventana::InstalacionCIN) != nullptr);
}
