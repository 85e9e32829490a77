/*
 * Checks the helpers that read a catalog key out of a combo box and that select an entry by key or
 * by text, in both catalog forms: "key - description" split by a delimiter, and "key description"
 * cut at the first blank. Each row builds a fresh combo through Combo, with entries, an editable
 * flag, a starting index and optional typed text, then checks the key returned or the resulting
 * index and text. Reading rows run the same text through the plain-text helper, an editable combo
 * and a list combo, which must all agree.
 */
#include "Pruebas.h"

#include "core/base/Mod_Helper_Pagos20Combos.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Entries in "key - description" form, split with the "-" delimiter; the blank before the dash is
// trimmed off the key.
const QStringList Regimenes = {
    QStringLiteral("601 - General de Ley Personas Morales"),
    QStringLiteral("603 - Personas Morales con Fines no Lucrativos"),
    QStringLiteral("605 - Sueldos y Salarios e Ingresos Asimilados a Salarios"),
};

// Entries in "key description" form with no dash, for the helpers that cut the key at the first
// blank.
const QStringList Motivos = {
    QStringLiteral("01 Comprobante emitido con errores con relación"),
    QStringLiteral("02 Comprobante emitido con errores sin relación"),
    QStringLiteral("03 No se llevó a cabo la operación"),
    QStringLiteral("04 Operación nominativa relacionada en una factura global"),
};

// escrito: text typed over the selection of an editable combo.
std::unique_ptr<QComboBox> Combo(const QStringList &entradas, bool editable, int inicial,
                                 const QString &escrito = QString())
{
    auto combo = std::make_unique<QComboBox>();
    combo->setEditable(editable);
    combo->addItems(entradas);
    combo->setCurrentIndex(inicial);
    // Typed text applies only to an editable combo and only when given, so a list combo shows its
    // current entry.
    if (editable && !escrito.isEmpty())
        combo->setEditText(escrito);
    return combo;
}

// Adds the three leading columns shared by every selection table; it must run before the table's
// own columns, since rows stream their values in column order.
void ColumnasSeleccion()
{
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("inicial");
}

} // namespace

class tst_CombosCatalogo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void obtenerClave_data();
    void obtenerClave();
    void obtenerClaveEspacio_data();
    void obtenerClaveEspacio();
    void seleccionarClave_data();
    void seleccionarClave();
    void seleccionarClaveEspacio_data();
    void seleccionarClaveEspacio();
    void seleccionarTexto_data();
    void seleccionarTexto();
    void seleccionarAvisaSoloSiCambia();
};

// The key is the text before the first delimiter, trimmed; with no delimiter found, or an empty
// one, the whole text is trimmed. A positive length instead takes that many leading characters
// untrimmed, or nothing when the text is shorter; -1 means no length.
void tst_CombosCatalogo::obtenerClave_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("delimitador");
    QTest::addColumn<int>("longitud");
    QTest::addColumn<QString>("clave");
    QTest::newRow("régimen con descripción") << Regimenes[0] << "-" << -1 << "601";
    QTest::newRow("solo la clave") << "601" << "-" << -1 << "601";
    QTest::newRow("texto vacío") << "" << "-" << -1 << "";
    QTest::newRow("blancos alrededor") << "  G03 - Gastos en general" << "-" << -1 << "G03";
    QTest::newRow("guion sin blancos") << "P01-Por definir" << "-" << -1 << "P01";
    QTest::newRow("varios guiones: la primera parte") << "A - B - C" << "-" << -1 << "A";
    QTest::newRow("sin delimitador: todo recortado") << "  MXN  " << "-" << -1 << "MXN";
    QTest::newRow("descripción sin clave") << " - Sin clave" << "-" << -1 << "";
    QTest::newRow("delimitador de tres caracteres") << "I - Ingreso" << " - " << -1 << "I";
    QTest::newRow("delimitador vacío: todo recortado") << " 601 - X " << "" << -1 << "601 - X";
    QTest::newRow("blanco como delimitador") << "02 Comprobante" << " " << -1 << "02";
    QTest::newRow("blanco al principio con blanco como delimitador") << " 02 X" << " " << -1 << "";
    QTest::newRow("longitud 3") << Regimenes[0] << "-" << 3 << "601";
    QTest::newRow("longitud igual al texto") << "601" << "-" << 3 << "601";
    QTest::newRow("longitud mayor que el texto") << "601" << "-" << 4 << "";
    QTest::newRow("longitud cero") << "601" << "-" << 0 << "";
    // Length 4 of " 601 - X" gives " 601" with its leading blank kept: the length path does not
    // trim.
    QTest::newRow("longitud no recorta") << " 601 - X" << "-" << 4 << " 601";
}

void tst_CombosCatalogo::obtenerClave()
{
    QFETCH(QString, texto);
    QFETCH(QString, delimitador);
    QFETCH(int, longitud);
    QFETCH(QString, clave);
    const auto l = qint16(longitud);
    QCOMPARE(Mod_Helper_Pagos20::ObtenerClaveTexto(texto, delimitador, l), clave);
    const auto escrito = Combo({}, true, -1, texto);
    QCOMPARE(Mod_Helper_Pagos20::ObtenerClaveCombo(escrito.get(), delimitador, l), clave);
    // The row's text is the second and current entry, so the helper must read the current entry,
    // not the first.
    const auto lista = Combo({QStringLiteral("otra - entrada"), texto}, false, 1);
    QCOMPARE(Mod_Helper_Pagos20::ObtenerClaveCombo(lista.get(), delimitador, l), clave);
}

// Unlike the delimiter form, a text with no blank gives no key and a leading blank gives an empty
// one; a given length takes the leading characters even without a blank, or nothing when the text
// is shorter.
void tst_CombosCatalogo::obtenerClaveEspacio_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("longitud");
    QTest::addColumn<QString>("clave");
    QTest::newRow("motivo de cancelación") << Motivos[1] << -1 << "02";
    QTest::newRow("sin blanco") << "02" << -1 << "";
    QTest::newRow("texto vacío") << "" << -1 << "";
    QTest::newRow("blanco al principio") << " 02 X" << -1 << "";
    QTest::newRow("dos blancos seguidos") << "02  X" << -1 << "02";
    QTest::newRow("clave, guion y descripción") << "01 - Efectivo" << -1 << "01";
    QTest::newRow("longitud 2") << Motivos[1] << 2 << "02";
    QTest::newRow("longitud sin blanco") << "0203" << 2 << "02";
    QTest::newRow("longitud mayor que el texto") << "02" << 5 << "";
}

void tst_CombosCatalogo::obtenerClaveEspacio()
{
    QFETCH(QString, texto);
    QFETCH(int, longitud);
    QFETCH(QString, clave);
    const auto escrito = Combo({}, true, -1, texto);
    QCOMPARE(Mod_Helper_Pagos20::ObtenerClaveComboEspacio(escrito.get(), qint16(longitud)), clave);
    const auto lista = Combo({texto}, false, 0);
    QCOMPARE(Mod_Helper_Pagos20::ObtenerClaveComboEspacio(lista.get(), qint16(longitud)), clave);
}

// Selection by key matches the first or last part of an entry exactly, case and blanks included,
// takes the first of repeated keys, and matches an entry without delimiter by its whole text. An
// unknown key leaves the current index as it was, entry or none.
void tst_CombosCatalogo::seleccionarClave_data()
{
    ColumnasSeleccion();
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("delimitador");
    QTest::addColumn<int>("longitud");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("texto");
    const QStringList abc = {QStringLiteral("A - B - C")};
    const QStringList conAviso = {QStringLiteral("Seleccione"), QStringLiteral("601 - General")};
    // entradas, editable, inicial | escrito, clave, delimitador, longitud | indice, texto
    QTest::newRow("601 entre 601 y 603")
        << Regimenes << false << -1 << "" << "601" << "-" << -1 << 0 << Regimenes[0];
    QTest::newRow("603") << Regimenes << false << 0 << "" << "603" << "-" << -1 << 1 << Regimenes[1];
    QTest::newRow("por la descripción")
        << Regimenes << false << 0 << "" << "Sueldos y Salarios e Ingresos Asimilados a Salarios" << "-" << -1
        << 2 << Regimenes[2];
    QTest::newRow("clave desconocida conserva la selección")
        << Regimenes << false << 1 << "" << "999" << "-" << -1 << 1 << Regimenes[1];
    QTest::newRow("clave desconocida sin selección")
        << Regimenes << false << -1 << "" << "999" << "-" << -1 << -1 << "";
    QTest::newRow("otras mayúsculas no coinciden")
        << QStringList{"MXN - Peso Mexicano", "USD - Dolar americano"} << false << 1 << "" << "mxn" << "-"
        << -1 << 1 << "USD - Dolar americano";
    QTest::newRow("la clave no se recorta")
        << Regimenes << false << 1 << "" << " 601" << "-" << -1 << 1 << Regimenes[1];
    // In "A - B - C", "B" is neither the first nor the last part and selects nothing, while "C" is
    // the last and selects the entry.
    QTest::newRow("parte de en medio no cuenta") << abc << false << -1 << "" << "B" << "-" << -1 << -1 << "";
    QTest::newRow("última parte cuenta") << abc << false << -1 << "" << "C" << "-" << -1 << 0 << abc[0];
    QTest::newRow("entrada sin delimitador por su texto")
        << conAviso << false << 1 << "" << "Seleccione" << "-" << -1 << 0 << "Seleccione";
    // An empty key picks "Seleccione", the entry with no delimiter placed before the keyed ones.
    QTest::newRow("clave vacía: entrada sin delimitador antes de toda clave")
        << conAviso << false << 1 << "" << "" << "-" << -1 << 0 << "Seleccione";
    // The empty first entry is not matched by the empty key, so index 1 stays.
    QTest::newRow("entradas vacías se saltan")
        << QStringList{"", "601 - General"} << false << 1 << "" << "" << "-" << -1 << 1 << "601 - General";
    QTest::newRow("clave repetida: la primera")
        << QStringList{"01 - Efectivo", "01 - Otro"} << false << 1 << "" << "01" << "-" << -1 << 0
        << "01 - Efectivo";
    QTest::newRow("delimitador de tres caracteres")
        << QStringList{"I - Ingreso", "E - Egreso"} << false << 0 << "" << "E" << " - " << -1 << 1
        << "E - Egreso";
    // Any length other than -1 leaves the combo untouched, though "601" would otherwise match.
    QTest::newRow("otra longitud no hace nada")
        << Regimenes << false << 1 << "" << "601" << "-" << 3 << 1 << Regimenes[1];
    QTest::newRow("editable elige por clave")
        << Regimenes << true << -1 << "" << "605" << "-" << -1 << 2 << Regimenes[2];
    // The typed "601" is replaced by the full entry text while the index stays at 0.
    QTest::newRow("editable: la clave tecleada se vuelve la entrada")
        << Regimenes << true << 0 << "601" << "601" << "-" << -1 << 0 << Regimenes[0];
    // An editable combo without entries keeps no selection and empty text; the key is not typed
    // in.
    QTest::newRow("editable vacío no cambia")
        << QStringList{} << true << -1 << "" << "601" << "-" << -1 << -1 << "";
}

void tst_CombosCatalogo::seleccionarClave()
{
    QFETCH(QStringList, entradas);
    QFETCH(bool, editable);
    QFETCH(int, inicial);
    QFETCH(QString, escrito);
    QFETCH(QString, clave);
    QFETCH(QString, delimitador);
    QFETCH(int, longitud);
    QFETCH(int, indice);
    QFETCH(QString, texto);
    const auto combo = Combo(entradas, editable, inicial, escrito);
    Mod_Helper_Pagos20::SeleccionarClaveCombo(combo.get(), clave, delimitador, qint16(longitud));
    QCOMPARE(combo->currentIndex(), indice);
    QCOMPARE(combo->currentText(), texto);
}

// Here the key is the text before the first blank: the description never matches, case must agree,
// and an empty key picks the first entry without a blank.
void tst_CombosCatalogo::seleccionarClaveEspacio_data()
{
    ColumnasSeleccion();
    QTest::addColumn<QString>("clave");
    QTest::addColumn<int>("longitud");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("texto");
    QTest::newRow("02") << Motivos << false << 0 << "02" << -1 << 1 << Motivos[1];
    QTest::newRow("clave desconocida conserva la selección")
        << Motivos << false << 2 << "05" << -1 << 2 << Motivos[2];
    QTest::newRow("la descripción no cuenta") << Motivos << false << 0 << "No" << -1 << 0 << Motivos[0];
    QTest::newRow("otras mayúsculas no coinciden")
        << QStringList{"A1 Uno", "B1 Dos"} << false << 1 << "a1" << -1 << 1 << "B1 Dos";
    QTest::newRow("clave vacía: entrada sin blanco antes de toda clave")
        << QStringList{"Ninguno", "01 Uno"} << false << 1 << "" << -1 << 0 << "Ninguno";
    QTest::newRow("editable con entradas elige") << Motivos << true << -1 << "03" << -1 << 2 << Motivos[2];
    // Unlike the delimiter form, an editable combo with no entries takes the key as its text, with
    // the index still -1.
    QTest::newRow("editable vacío toma la clave") << QStringList{} << true << -1 << "02" << -1 << -1 << "02";
    QTest::newRow("lista vacía no cambia") << QStringList{} << false << -1 << "02" << -1 << -1 << "";
    QTest::newRow("otra longitud no hace nada") << Motivos << false << 0 << "02" << 2 << 0 << Motivos[0];
}

void tst_CombosCatalogo::seleccionarClaveEspacio()
{
    QFETCH(QStringList, entradas);
    QFETCH(bool, editable);
    QFETCH(int, inicial);
    QFETCH(QString, clave);
    QFETCH(int, longitud);
    QFETCH(int, indice);
    QFETCH(QString, texto);
    const auto combo = Combo(entradas, editable, inicial);
    Mod_Helper_Pagos20::SeleccionarClaveComboEspacio(combo.get(), clave, qint16(longitud));
    QCOMPARE(combo->currentIndex(), indice);
    QCOMPARE(combo->currentText(), texto);
}

// A list combo selects only an entry equal to the text, case included, and otherwise keeps its
// index; an editable one shows any given text and selects the entry equal to it.
void tst_CombosCatalogo::seleccionarTexto_data()
{
    ColumnasSeleccion();
    QTest::addColumn<QString>("dado");
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("texto");
    const QStringList impuestos = {QStringLiteral("IVA"), QStringLiteral("ISR"), QStringLiteral("IEPS")};
    QTest::newRow("lista elige el texto exacto") << impuestos << false << 0 << "ISR" << 1 << "ISR";
    QTest::newRow("lista no elige otras mayúsculas") << impuestos << false << 0 << "isr" << 0 << "IVA";
    QTest::newRow("lista no elige por parte") << impuestos << false << 2 << "IS" << 2 << "IEPS";
    QTest::newRow("editable toma el texto") << impuestos << true << 0 << "Otro" << 0 << "Otro";
    QTest::newRow("editable con el texto de una entrada la elige")
        << impuestos << true << 0 << "IEPS" << 2 << "IEPS";
    QTest::newRow("editable en otras mayúsculas toma el texto")
        << impuestos << true << 0 << "isr" << 0 << "isr";
    // An editable combo with no entries is left empty, unlike the blank-key helper, which types
    // the key in.
    QTest::newRow("editable vacío no cambia") << QStringList{} << true << -1 << "IVA" << -1 << "";
    QTest::newRow("lista vacía no cambia") << QStringList{} << false << -1 << "IVA" << -1 << "";
}

void tst_CombosCatalogo::seleccionarTexto()
{
    QFETCH(QStringList, entradas);
    QFETCH(bool, editable);
    QFETCH(int, inicial);
    QFETCH(QString, dado);
    QFETCH(int, indice);
    QFETCH(QString, texto);
    const auto combo = Combo(entradas, editable, inicial);
    Mod_Helper_Pagos20::SeleccionarTextoCombo(combo.get(), dado);
    QCOMPARE(combo->currentIndex(), indice);
    QCOMPARE(combo->currentText(), texto);
}

// Windows react to a selection through currentIndexChanged, as to a pick by
// the user; selecting the entry already chosen must not run that again.
void tst_CombosCatalogo::seleccionarAvisaSoloSiCambia()
{
    // Editable and starting on entry 0, so selecting "603" moves to index 1 and must signal once.
    const auto combo = Combo(Regimenes, true, 0);
    QSignalSpy cambios(combo.get(), &QComboBox::currentIndexChanged);
    Mod_Helper_Pagos20::SeleccionarClaveCombo(combo.get(), QStringLiteral("603"), QStringLiteral("-"));
    QCOMPARE(cambios.count(), 1);
    // Typing "603" over the entry leaves index 1; selecting the same key again must not signal,
    // yet the combo ends showing the full entry text.
    combo->setEditText(QStringLiteral("603"));
    Mod_Helper_Pagos20::SeleccionarClaveCombo(combo.get(), QStringLiteral("603"), QStringLiteral("-"));
    QCOMPARE(cambios.count(), 1);
    QCOMPARE(combo->currentText(), Regimenes[1]);
}

KANTELO_PRUEBA(tst_CombosCatalogo)
#include "tst_CombosCatalogo.moc"
