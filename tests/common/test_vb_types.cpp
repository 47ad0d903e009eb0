/*
 * Pins down the behaviour of the vb value types and of the message box layer that other code
 * builds on. The larger Collection tests do the same edits twice, once through the call under test
 * and once through a simpler route, either a plain vector or single removals and additions, and
 * compare the outcomes. Refused calls are run through errorOf, which turns the thrown error into a
 * number, and several tests then check that the collection did not change. Currency and Variant
 * are checked on exact values, mostly at rounding ties and range limits. The last tests install a
 * recording sink, so boxes are captured and questions need an answer prepared beforehand.
 */
#include "ui/MessageSink.h"
#include "vb/Collection.h"
#include "vb/Currency.h"
#include "vb/Error.h"
#include "vb/Trap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Qt::StringLiterals;
using vb::Collection;
using vb::Currency;
using vb::Variant;

namespace {
// Runs f and returns the number of the vb::Error it throws, or 0 if it finishes. Exceptions of
// other types pass through and fail the test.
long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}
}  // namespace

TEST(Collection, KeysIgnoreCaseAndPositionsStartAtOne) {
    Collection c;
    c.Add(Variant(u"uno"_s), u"K_1"_s);
    c.Add(Variant(u"dos"_s));
    c.Add(Variant(u"tres"_s), u"Clave"_s);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Item(1).toStr(), u"uno"_s);
    EXPECT_EQ(c.Item(u"k_1"_s).toStr(), u"uno"_s);
    EXPECT_EQ(c.Item(u"CLAVE"_s).toStr(), u"tres"_s);
    EXPECT_EQ(errorOf([&] { c.Add(Variant(u"x"_s), u"clave"_s); }), vb::errDuplicateKey);
    // An absent key and a bad position raise different errors. Positions 0 and 4 are the nearest
    // ones outside a collection of three.
    EXPECT_EQ(errorOf([&] { c.Item(u"nada"_s); }), vb::errInvalidCall);
    EXPECT_EQ(errorOf([&] { c.Item(0); }), vb::errSubscript);
    EXPECT_EQ(errorOf([&] { c.Item(4); }), vb::errSubscript);
    // Removing the first item shifts the rest down, so the stored position of "Clave" must follow
    // from 3 to 2. The insertion before position 1 then moves it back to 3.
    c.Remove(1);
    EXPECT_EQ(c.Item(u"clave"_s).toStr(), u"tres"_s);
    EXPECT_FALSE(c.Contains(u"K_1"_s));
    c.AddBefore(Variant(u"cero"_s), u"K_0"_s, 1);
    EXPECT_EQ(c.Item(1).toStr(), u"cero"_s);
    EXPECT_EQ(c.IndexOf(u"clave"_s), 3);
}

// A value moved in under a key already there is refused before it is taken:
// the caller still holds it and the collection is unchanged.
TEST(Collection, MovedValueUnderPresentKeyIsLeftWithTheCaller) {
    Collection c;
    c.Add(Variant(u"uno"_s), u"Clave"_s);
    Variant v(u"otro"_s);
    EXPECT_EQ(errorOf([&] { c.Add(std::move(v), u"CLAVE"_s); }), vb::errDuplicateKey);
    // Reading v after std::move is valid here just because the refused call never took the value.
    // The hashed overload must keep the same promise, and its hash must ignore case, since "clave"
    // has to meet "Clave".
    EXPECT_EQ(v.toStr(), u"otro"_s);
    EXPECT_EQ(errorOf([&] { c.AddHashed(std::move(v), u"clave"_s, Collection::KeyHash(u"clave"_s)); }),
              vb::errDuplicateKey);
    EXPECT_EQ(v.toStr(), u"otro"_s);
    EXPECT_EQ(c.Count(), 1);
    c.Add(std::move(v), u"dos"_s);
    EXPECT_EQ(c.Text(u"DOS"_s), u"otro"_s);
}

// Positions and keys agree with a plain list searched key by key, through
// appends, inserts and removals at any place, small and large collections, and
// keys that differ only in the case of ASCII and other letters.
TEST(Collection, KeyIndexAgreesWithAPlainListThroughEdits) {
    struct Fila {
        QString clave;
        int valor;
    };
    const QStringList base{u"K_%1"_s, u"Ñandú%1"_s, u"çedille%1"_s, u"ΣΊΣΥΦΟΣ%1"_s, u"x%1"_s};
    // Turns n into a key: n % 5 picks the pattern, n / 5 the number, and n / 7 odd or even the
    // letter case. For n = 7 that is "çedille1" in upper case. Different n give different keys
    // even when case is ignored, so duplicates come from drawing the same n again.
    auto variante = [&](int n) {
        QString k = base[n % base.size()].arg(n / base.size());
        return (n / 7) % 2 ? k.toUpper() : k.toLower();
    };
    // The reference lookup: the 1-based position of the first match, or 0. Unkeyed rows are
    // skipped, so an empty key is never found.
    auto buscar = [](const std::vector<Fila>& l, const QString& k) {
        for (size_t i = 0; i < l.size(); ++i)
            if (!l[i].clave.isEmpty() && l[i].clave.compare(k, Qt::CaseInsensitive) == 0) return int(i) + 1;
        return 0;
    };
    // A fixed seed makes each run repeat the same edits, so a failure can be reproduced.
    std::uint32_t semilla = 12345;
    auto azar = [&](int n) {
        semilla = semilla * 1103515245u + 12345u;
        // The low bits of such a generator repeat after few steps, so they are shifted out before
        // taking the remainder.
        return int((semilla >> 8) % std::uint32_t(n));
    };
    // The limit is the number of different keys in play. Few keys give many duplicates, and many
    // keys let the keyed part of the collection grow.
    for (int tope : {5, 40, 300}) {
        Collection c;
        std::vector<Fila> modelo;
        for (int paso = 0; paso < 2000; ++paso) {
            // Out of ten draws, 0 to 5 insert, 6 and 7 remove by position, 8 and 9 remove by key.
            // An empty model forces an insertion, since there is nothing to remove.
            const int op = azar(10);
            const QString clave = azar(5) == 0 ? QString() : variante(azar(tope));
            if (op < 6 || modelo.empty()) {
                // The place is 0 to append, 1 to insert before pos and 2 to insert after it. An
                // empty collection has no valid pos, so it can only be appended to.
                const int donde = modelo.empty() ? 0 : azar(3);
                const int pos = modelo.empty() ? 0 : 1 + azar(int(modelo.size()));
                const bool duplicada = !clave.isEmpty() && buscar(modelo, clave) != 0;
                const long err = errorOf([&] {
                    if (donde == 0) c.Add(Variant(qint32(paso)), clave);
                    else if (donde == 1) c.AddBefore(Variant(qint32(paso)), clave, pos);
                    else c.AddAfter(Variant(qint32(paso)), clave, pos);
                });
                ASSERT_EQ(err, duplicada ? long(vb::errDuplicateKey) : 0L) << qPrintable(clave);
                if (!duplicada) {
                    // Translates the 1-based position to a vector index. With pos 2, inserting
                    // before goes to index 1 and inserting after goes to index 2.
                    const size_t at = donde == 0 ? modelo.size() : donde == 1 ? size_t(pos - 1) : size_t(pos);
                    modelo.insert(modelo.begin() + qsizetype(at), Fila{clave, paso});
                }
            } else if (op < 8) {
                const int pos = 1 + azar(int(modelo.size()));
                c.Remove(pos);
                modelo.erase(modelo.begin() + (pos - 1));
            } else {
                // One key in five is empty. The model finds none for it, so Remove with an empty
                // key must fail like any absent key, even when unkeyed items exist.
                const int esperado = buscar(modelo, clave);
                ASSERT_EQ(errorOf([&] { c.Remove(clave); }), esperado ? 0L : long(vb::errInvalidCall));
                if (esperado) modelo.erase(modelo.begin() + (esperado - 1));
            }
            ASSERT_EQ(c.Count(), int(modelo.size()));
            // The full comparison costs keys times rows, so the larger runs do it every 50 steps
            // and the smallest after each one.
            if (paso % 50 == 0 || tope == 5) {
                // Goes over the whole key range, including keys not present now, which must give
                // 0. A stale entry left by a removal would show up here.
                for (int n = 0; n < tope; ++n)
                    for (const QString& k : {variante(n), variante(n).toUpper(), variante(n).toLower()})
                        ASSERT_EQ(c.IndexOf(k), buscar(modelo, k)) << qPrintable(k) << " step " << paso;
                for (size_t i = 0; i < modelo.size(); ++i) {
                    ASSERT_EQ(c.Item(int(i) + 1).asLong(), modelo[i].valor);
                    ASSERT_EQ(c.KeyAt(int(i) + 1), modelo[i].clave);
                }
            }
        }
        c.Clear();
        // Clearing must forget the keys along with the items; otherwise the old key would still be
        // found or the addition below refused.
        EXPECT_EQ(c.IndexOf(variante(0)), 0);
        c.Add(Variant(qint32(1)), variante(0));
        EXPECT_EQ(c.IndexOf(variante(0).toUpper()), 1);
    }
}

// A character outside the basic plane (a surrogate pair) matches its other
// case as one letter.
TEST(Collection, KeysOutsideTheBasicPlaneIgnoreCase) {
    Collection c;
    c.Add(Variant(qint32(1)), QString::fromUcs4(U"\U00010400x"));  // DESERET CAPITAL LONG I
    // The two letters differ in the second half of their surrogate pairs. Halves have no case of
    // their own, so folding one UTF-16 unit at a time would miss the match.
    EXPECT_EQ(c.IndexOf(QString::fromUcs4(U"\U00010428X")), 1);
    EXPECT_EQ(errorOf([&] { c.Add(Variant(qint32(2)), QString::fromUcs4(U"\U00010428x")); }), vb::errDuplicateKey);
}

// A copy finds every key (small and indexed collections alike), counts as a
// change of the destination and leaves the source as it was.
TEST(Collection, CopyFromReplacesTheItemsAndTheirKeys) {
    for (const int n : {3, 40}) {
        Collection origen;
        // Odd items get a key and even ones none, so the copy has to carry both kinds.
        for (int i = 1; i <= n; ++i) origen.Add(Variant(qint32(i)), i % 2 ? u"K"_s + QString::number(i) : QString());
        Collection destino;
        // The old item uses a key that the source also has. It must be dropped before the copy, or
        // K1 would clash or lead to the old value.
        destino.Add(Variant(u"viejo"_s), u"K1"_s);
        destino.Reserve(n);
        // Read after Reserve, so that the difference checked below can come from the copy alone.
        const quint64 antes = destino.Version();
        destino.CopyFrom(origen);
        EXPECT_NE(destino.Version(), antes);
        ASSERT_EQ(destino.Count(), n);
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(destino.Item(i).toLong(), i);
            if (i % 2) {
                EXPECT_EQ(destino.IndexOf(u"k"_s + QString::number(i)), i);
            }
        }
        EXPECT_EQ(errorOf([&] { destino.Add(Variant(qint32(0)), u"K1"_s); }), vb::errDuplicateKey);
        // Removing from the copy must not disturb the source, which shows that they do not share
        // their keys.
        destino.Remove(u"K1"_s);
        EXPECT_EQ(origen.IndexOf(u"K1"_s), 1);
        const quint64 propia = destino.Version();
        // Copying a collection onto itself must not empty it first and lose the items. It still
        // counts as a change.
        destino.CopyFrom(destino);
        EXPECT_EQ(destino.Count(), n - 1);
        EXPECT_NE(destino.Version(), propia);
    }
}

namespace {

// n items 1..n, every fifth without a key, the others keyed "K<i>".
void llenarNumerada(Collection& c, int n) {
    for (int i = 1; i <= n; ++i) c.Add(Variant(qint32(i)), i % 5 == 0 ? QString() : u"K"_s + QString::number(i));
}

// Each item as key=value, with the position its key finds in another letter case.
QStringList fotoConPosiciones(const Collection& c) {
    QStringList r;
    for (int i = 1; i <= c.Count(); ++i) {
        const QString clave = c.KeyAt(i);
        // In a freshly filled collection item 3 reads "K3=3@3", while item 5, having no key, reads
        // "=5". Comparing these texts checks order, keys, values and lookup at once.
        r << clave + u'=' + c.Item(i).toStr();
        if (!clave.isEmpty()) r.last() += u'@' + QString::number(c.IndexOf(clave.toLower()));
    }
    return r;
}

}  // namespace

// Items replaced at the end in one call against Remove and AddHashed one
// after another: the same keys, values and order, every key found where it
// is, for small collections and ones large enough for the table of
// positions, unkeyed items among them, keys in other letter case; refused
// arguments change nothing.
TEST(Collection, ReplaceAtEndLeavesWhatRemovingAndAddingOneAfterAnotherLeaves) {
    struct Caso {
        int n;
        std::vector<int> posiciones;  // in the order given
    };
    // The positions skip multiples of five, whose items have no key and cannot be replaced. The
    // case of 9 replaces each keyed item, so the unkeyed fifth ends up first.
    const std::vector<Caso> casos = {
        {4, {2}},        {4, {4}},           {4, {3, 1}},          {9, {1, 2, 3, 4, 6, 7, 8, 9}},
        {30, {29, 3, 17}}, {30, {1, 2, 3, 4}}, {40, {39, 38, 1, 37}}, {13, {12, 1}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.n);
        Collection uno, junto;
        llenarNumerada(uno, caso.n);
        llenarNumerada(junto, caso.n);
        std::vector<std::pair<int, Collection::Entry>> nuevas;
        std::vector<QString> claves;
        for (const int p : caso.posiciones) {
            // Keys are read while uno is still unedited, because the positions refer to the
            // collection as it was at the start. Lower case shows that a replacement key may
            // differ in case from the stored one.
            const QString clave = uno.KeyAt(p).toLower();
            claves.push_back(clave);
            nuevas.push_back({p, Collection::Entry{clave, Variant(u"v"_s + QString::number(p)),
                                                   Collection::KeyHash(clave)}});
        }
        // Works by key, since positions shift after each removal. For 4 items and positions 3, 1
        // the order goes from K1 K2 K3 K4 to K2 K4 k3 k1, so the order given is also the final
        // order.
        for (size_t k = 0; k < claves.size(); ++k) {
            uno.Remove(claves[k]);
            uno.AddHashed(Variant(u"v"_s + QString::number(caso.posiciones[k])), claves[k],
                          Collection::KeyHash(claves[k]));
        }
        const quint64 antes = junto.Version();
        junto.ReplaceAtEnd(nuevas);
        EXPECT_NE(junto.Version(), antes);
        EXPECT_EQ(fotoConPosiciones(junto), fotoConPosiciones(uno));
        EXPECT_EQ(errorOf([&] { junto.Add(Variant(qint32(0)), claves[0].toUpper()); }), vb::errDuplicateKey);
        // A later addition must land at the end and be found there, so the positions have to
        // remain usable after the bulk edit.
        junto.Add(Variant(qint32(0)), u"nueva"_s);
        EXPECT_EQ(junto.IndexOf(u"NUEVA"_s), junto.Count());
    }
    // Refused, nothing changed: an unkeyed item, another key, a position
    // twice, a position out of range.
    Collection c;
    llenarNumerada(c, 20);
    const QStringList antes = fotoConPosiciones(c);
    auto entrada = [](int p, const QString& clave) {
        return std::pair<int, Collection::Entry>{p, Collection::Entry{clave, Variant(u"x"_s), Collection::KeyHash(clave)}};
    };
    // The last row starts with a valid entry. The snapshot stays equal only if the whole list is
    // checked before the first item is touched.
    const std::vector<std::pair<std::vector<std::pair<int, Collection::Entry>>, long>> malas = {
        {{entrada(5, u"K5"_s)}, vb::errInvalidCall},
        {{entrada(2, u"K3"_s)}, vb::errInvalidCall},
        {{entrada(2, u"K2"_s), entrada(2, u"k2"_s)}, vb::errInvalidCall},
        {{entrada(1, u"K1"_s), entrada(21, u"K21"_s)}, vb::errSubscript},
    };
    // The pair is copied, so each call gets a list it may modify although malas is const.
    for (auto [m, error] : malas) {
        EXPECT_EQ(errorOf([&] { c.ReplaceAtEnd(m); }), error);
        EXPECT_EQ(fotoConPosiciones(c), antes);
    }
}

// Items removed in one call against Remove of each, one after another: the
// same keys, values and order, every key found where it is, for small
// collections and ones large enough for the table of positions, unkeyed
// items among them; refused arguments change nothing.
TEST(Collection, RemovePositionsLeavesWhatRemovingOneAfterAnotherLeaves) {
    // Besides mixed positions there are three special cases: each item removed, unkeyed items
    // alone (5, 10, 15), and an empty list that must leave 100 items as they are.
    const std::vector<std::pair<int, std::vector<int>>> casos = {
        {4, {2}},          {4, {4, 1}},        {9, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {13, {12, 1}},
        {30, {29, 3, 17}}, {30, {5, 10, 15}},  {40, {39, 38, 1, 37, 20}},       {100, {}},
    };
    for (const auto& [n, posiciones] : casos) {
        SCOPED_TRACE(n);
        Collection uno, junto;
        llenarNumerada(uno, n);
        llenarNumerada(junto, n);
        std::vector<int> orden = posiciones;
        // Removing from the highest position down keeps the remaining ones valid: 29, 3, 17
        // becomes 29, 17, 3. RemovePositions gets the unsorted list, so it must cope with any
        // order.
        std::sort(orden.rbegin(), orden.rend());
        for (const int p : orden) uno.Remove(p);
        junto.RemovePositions(posiciones);
        EXPECT_EQ(fotoConPosiciones(junto), fotoConPosiciones(uno));
        for (const int p : posiciones) {
            // Multiples of five never had a key, so there is none to look for.
            if (p % 5 != 0) {
                EXPECT_FALSE(junto.Contains(u"k"_s + QString::number(p)));
            }
        }
        junto.Add(Variant(qint32(0)), u"nueva"_s);
        EXPECT_EQ(junto.IndexOf(u"NUEVA"_s), junto.Count());
        EXPECT_EQ(errorOf([&] { junto.Add(Variant(qint32(0)), u"NUEVA"_s); }), vb::errDuplicateKey);
    }
    Collection c;
    llenarNumerada(c, 20);
    const QStringList antes = fotoConPosiciones(c);
    // Position 3 is valid but must survive, because 21 makes the whole call fail. A repeated
    // position is refused too, with a different error.
    EXPECT_EQ(errorOf([&] { c.RemovePositions({3, 21}); }), vb::errSubscript);
    EXPECT_EQ(errorOf([&] { c.RemovePositions({0}); }), vb::errSubscript);
    EXPECT_EQ(errorOf([&] { c.RemovePositions({4, 2, 4}); }), vb::errInvalidCall);
    EXPECT_EQ(fotoConPosiciones(c), antes);
}

TEST(Collection, NestedCollectionsAreShared) {
    auto outer = Collection::create();
    auto row = Collection::create();
    row->Add(Variant(u"a"_s), u"A"_s);
    outer->Add(Variant(row), u"R"_s);
    // The outer collection holds a reference to row, not a copy. Assigning through Item overwrites
    // the value in place under the same key, and row sees it.
    outer->Sub(u"R"_s)->Item(u"A"_s) = Variant(u"b"_s);
    EXPECT_EQ(row->Text(u"A"_s), u"b"_s);
    EXPECT_EQ(outer->Item(u"R"_s).vt(), vb::vbObject);
}

TEST(Currency, ExactArithmeticAndRounding) {
    // Amounts are integers counting ten-thousandths, so 0.1 is exactly 1000 and sums of decimals
    // carry no binary error.
    EXPECT_EQ(Currency::parse(u"0.1"_s).raw(), 1000);
    EXPECT_EQ((Currency::parse(u"0.1"_s) + Currency::parse(u"0.2"_s)), Currency::parse(u"0.3"_s));
    EXPECT_EQ(Currency::parse(u"1234,5"_s, u',').toString(), u"1234.5"_s);
    EXPECT_EQ(Currency::parse(u"-0.00005"_s).raw(), 0);      // half to even
    // This is 1.5 units, a tie that goes to the even 2; the line above is half a unit and goes to
    // 0.
    EXPECT_EQ(Currency::parse(u"0.00015"_s).raw(), 2);
    EXPECT_EQ(Currency::parse(u"2.5"_s).toLongRounded(), 2);
    EXPECT_EQ(Currency::parse(u"3.5"_s).toLongRounded(), 4);
    // Here a tie moves away from zero, also for negatives, unlike the half-to-even rule used by
    // parse and toLongRounded. Formatting with toFixed gives 2,35 for the same tie, where half to
    // even would give 2,34.
    EXPECT_EQ(Currency::parse(u"-2.345"_s).roundedHalfUp(2).toString(), u"-2.35"_s);
    EXPECT_EQ(Currency::parse(u"2.345"_s).toFixed(2, u','), u"2,35"_s);
    EXPECT_EQ(Currency::fromLong(0).toFixed(2), u"0.00"_s);
    EXPECT_EQ((Currency::parse(u"10"_s) / Currency::parse(u"3"_s)).toString(), u"3.3333"_s);
    EXPECT_EQ((Currency::parse(u"1.5"_s) * Currency::parse(u"1.5"_s)).toString(), u"2.25"_s);
    EXPECT_EQ(errorOf([] { Currency::max() + Currency::fromRaw(1); }), vb::errOverflow);
    // The number fits in 64 bits as written, but not once multiplied by 10000.
    EXPECT_EQ(errorOf([] { Currency::parse(u"99999999999999999"_s); }), vb::errOverflow);
    EXPECT_EQ(errorOf([] { Currency::parse(u"12a"_s); }), vb::errTypeMismatch);
    EXPECT_EQ(Currency::parse(u"922337203685477.5807"_s), Currency::max());
}

TEST(Variant, TypeCodesAndConversions) {
    EXPECT_EQ(Variant().vt(), vb::vbEmpty);
    EXPECT_EQ(Variant::null().vt(), vb::vbNull);
    EXPECT_EQ(Variant(qint16(1)).vt(), vb::vbInteger);
    EXPECT_EQ(Variant(qint32(1)).vt(), vb::vbLong);
    EXPECT_EQ(Variant(1.5).vt(), vb::vbDouble);
    EXPECT_EQ(Variant(Currency()).vt(), vb::vbCurrency);
    EXPECT_EQ(Variant(u"x"_s).vt(), vb::vbString);
    EXPECT_EQ(Variant(true).vt(), vb::vbBoolean);
    // Conversion to a whole number also sends ties to the even neighbour, from a double (2.5 to 2)
    // as from text ("3.5" to 4).
    EXPECT_EQ(Variant(2.5).toLong(), 2);
    EXPECT_EQ(Variant(u"3.5"_s).toLong(), 4);
    EXPECT_EQ(errorOf([] { Variant(u"abc"_s).toLong(); }), vb::errTypeMismatch);
    EXPECT_EQ(errorOf([] { Variant(1e12).toLong(); }), vb::errOverflow);
    EXPECT_EQ(errorOf([] { Variant(u"x"_s).asLong(); }), vb::errTypeMismatch);
}

TEST(Trap, StepShowsBoxAndGoesOn) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    vb::Trap t(QStringLiteral("Funciones:rutina"));
    bool second = false;
    // The error is built from its number alone, yet the box below shows a text, so the description
    // comes from the number. The trap supplies the title.
    t.step([] { throw vb::Error(53); });
    t.step([&] { second = true; });
    EXPECT_TRUE(second);
    // The failure is remembered: the successful second step does not reset it.
    EXPECT_TRUE(t.failed());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().shownTitle(), u"Funciones:rutina"_s);
    EXPECT_EQ(sink.last().text, u"No se ha encontrado el archivo"_s);
    EXPECT_EQ(sink.last().icon, ui::Icon::Information);
}

TEST(RecordingSink, UnscriptedQuestionFails) {
    ui::RecordingSink sink;
    ui::ScopedSink scope(sink);
    // Without a prepared answer the sink throws instead of choosing one, so a test cannot pass on
    // a reply nobody decided.
    EXPECT_THROW(ui::msgBox(u"¿Seguro?"_s, ui::Icon::Question, ui::Buttons::YesNo), ui::UnscriptedQuestion);
    sink.answer(ui::Answer::No);
    EXPECT_EQ(ui::msgBox(u"¿Seguro?"_s, ui::Icon::Question, ui::Buttons::YesNo), ui::Answer::No);
    // no title given: the component's own name; an empty title stays empty
    ui::msgBox(u"a"_s, ui::Icon::Information, ui::Buttons::Ok, std::nullopt, u"KZ11_GBD"_s);
    EXPECT_EQ(sink.last().shownTitle(), u"KZ11_GBD"_s);
    // A null QString still counts as a title that was given, unlike std::nullopt, so the component
    // name does not replace it.
    ui::msgBox(u"a"_s, ui::Icon::Information, ui::Buttons::Ok, QString(), u"KZ11_GBD"_s);
    EXPECT_EQ(sink.last().shownTitle(), u""_s);
}
