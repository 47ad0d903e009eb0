#pragma once
// Layouts shared by the record tests.
//
// Type "1" (length 1+9+10+3+6+2*(2+6)+3 = 48):
//   TIPO    TXT 1   "1"  identifies            pos 1
//   NIF     TXT 9   K_2  RET.NIF  mandatory    pos 2
//   IMPORTE CENT+- 10 K_3 RET.IMPORTE          pos 11
//   NUMERO  NUM 3   K_4  RET.NUMERO            pos 21
//   MARCA   NE+ 2   K_5  DEC.MARCA             pos 24 (*@+..#, 6 characters)
//   L       group of 2 rows: CLAVE TXT 2 (PER.CLAVE), VALOR CENT 6 (PER.VALOR)   pos 30
//   FIN     TXT 3   K_6                        pos 46
// Type "2" (length 1+10+5 = 16):
//   TIPO    TXT 1   "2"  identifies
//   NOMBRE  TXT 10  K_1  PER.NOMBRE
//   SIGNO   NUM+- 5 K_2
#include "Soporte.h"

namespace disenos {

using soporte::Fila;

inline std::vector<Fila> filas() {
    return {
        Fila("1", 1, "TIPO", "TXT", "1", "1", "Tipo", "", "", "", "1", "S"),
        Fila("1", 2, "NIF", "TXT", "9", "", "NIF", "RET", "NIF", "", "2", "", "S"),
        Fila("1", 3, "IMPORTE", "CENT+-", "10", "", "Importe", "RET", "IMPORTE", "", "3"),
        Fila("1", 4, "NUMERO", "NUM", "3", "", "Número", "RET", "NUMERO", "", "4"),
        Fila("1", 5, "MARCA", "NE+", "2", "", "Marca", "DEC", "MARCA", "", "5"),
        Fila("1", 6, "L", "2", "2", "", "", "", "", "", "TAB"),
        Fila("1", 7, "CLAVE", "TXT", "2", "", "Clave", "PER", "CLAVE"),
        Fila("1", 8, "VALOR", "CENT", "6", "", "Valor", "PER", "VALOR"),
        Fila("1", 9, "FIN", "TXT", "3", "", "Fin", "", "", "", "6"),
        Fila("2", 1, "TIPO", "TXT", "1", "2", "Tipo", "", "", "", "", "S"),
        Fila("2", 2, "NOMBRE", "TXT", "10", "", "Nombre", "PER", "NOMBRE", "", "1"),
        Fila("2", 3, "SIGNO", "NUM+-", "5", "", "Signo", "", "", "", "2"),
    };
}

// A processor loaded with the two types.
class ConDisenos : public soporte::ConCajas {
protected:
    void SetUp() override { ASSERT_TRUE(soporte::cargar(p, defs)); }
    soporte::Definiciones defs{filas()};
    records::clsProcesadorFicheros p;

    // The rows of group L as the generation reads them.
    static vb::CollectionRef filasL(std::initializer_list<std::pair<QString, QString>> filas) {
        auto c = vb::Collection::create();
        for (const auto& [clave, valor] : filas) {
            auto f = vb::Collection::create();
            f->Add(clave, QStringLiteral("CLAVE"));
            f->Add(valor, QStringLiteral("VALOR"));
            c->Add(f);
        }
        return c;
    }
    static vb::Collection mac1() {
        vb::Collection d;
        d.Add(QStringLiteral("1"), QStringLiteral("K_1"));
        d.Add(QStringLiteral("A1234567Z"), QStringLiteral("K_2"));
        d.Add(QStringLiteral("-1234.5"), QStringLiteral("K_3"));
        d.Add(QStringLiteral("7"), QStringLiteral("K_4"));
        d.Add(QStringLiteral("42"), QStringLiteral("K_5"));
        d.Add(QStringLiteral("FIN"), QStringLiteral("K_6"));
        d.Add(filasL({{"AB", "1.5"}, {"CD", "20"}}), QStringLiteral("L"));
        return d;
    }
    // The record mac1() gives.
    static QString registro1() {
        return QStringLiteral("1A1234567Z-000123450007*@+42#AB000150CD002000FIN");
    }
};

}  // namespace disenos
