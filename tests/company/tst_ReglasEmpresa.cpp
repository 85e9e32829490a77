/*
 * Checks the company window's pure rules by feeding table rows to each function and comparing with
 * the expected result. The certificate number is rebuilt from hex text. The stored term is mapped
 * to a list index. Mail presets are looked up by provider name. The key filters are run over typed
 * text with no upper-casing, so each row shows exactly which characters a filter drops.
 */
#include "Pruebas.h"

#include "company/ReglasEmpresa.h"
#include "company/frmEmpresasuc.h"
#include "core/base/FiltroTeclas.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The company window's rules that need no window: the certificate number, the stored term, the mail presets and the key filters.
class tst_ReglasEmpresa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numeroCertificado_data();
    void numeroCertificado();
    void plazo_data();
    void plazo();
    void preajustes();
    void filtros_data();
    void filtros();
};

// Each pair of hex digits becomes one character, so "3132" yields "12". An odd trailing digit is
// dropped, lower-case hex is accepted, and pairs that decode to blanks around the number are
// trimmed.
void tst_ReglasEmpresa::numeroCertificado_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("numero");
    QTest::newRow("dos digitos") << u"3132"_s << u"12"_s;
    QTest::newRow("del certificado de pruebas")
        << u"3330303031303030303030353030303033343136"_s << u"30001000000500003416"_s;
    QTest::newRow("digito impar sobrante") << u"31323"_s << u"12"_s;
    QTest::newRow("blancos alrededor") << u"20313220"_s << u"12"_s;
    QTest::newRow("minusculas") << u"4a4b"_s << u"JK"_s;
}

void tst_ReglasEmpresa::numeroCertificado()
{
    QFETCH(QString, hex);
    QFETCH(QString, numero);
    QCOMPARE(ReglasEmpresa::NumeroCertificado(hex), numero);
}

// An empty stored term maps to the first entry, index 0. Matching is exact and case-sensitive:
// "mensual" and unknown words give -1, not a fallback index.
void tst_ReglasEmpresa::plazo_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<int>("indice");
    QTest::newRow("vacio es Ninguno") << QString() << 0;
    QTest::newRow("Mensual") << u"Mensual"_s << 3;
    QTest::newRow("Anual") << u"Anual"_s << 6;
    QTest::newRow("otra capitalizacion") << u"mensual"_s << -1;
    QTest::newRow("desconocido") << u"Diario"_s << -1;
}

void tst_ReglasEmpresa::plazo()
{
    QFETCH(QString, guardado);
    QFETCH(int, indice);
    QCOMPARE(ReglasEmpresa::IndicePlazo(guardado), indice);
}

// Every name from Proveedores() must have a preset, and only "Otro" has an empty server. Each
// preset is folded into port plus A for authentication and S for SSL, which pins the list order
// and settings in one comparison. Names outside the list give an empty result.
void tst_ReglasEmpresa::preajustes()
{
    const auto otro = ReglasEmpresa::PreajusteCorreo(u"Otro"_s);
    QVERIFY(otro);
    QCOMPARE(otro->servidor, QString());
    QCOMPARE(otro->puerto, u"25"_s);
    QVERIFY(!otro->autenticacion && !otro->ssl);
    QStringList puertos;
    for (const QString &proveedor : ReglasEmpresa::Proveedores()) {
        const auto p = ReglasEmpresa::PreajusteCorreo(proveedor);
        QVERIFY2(p, qPrintable(proveedor));
        QCOMPARE(p->servidor.isEmpty(), proveedor == u"Otro");
        puertos << p->puerto + (p->autenticacion ? u"A"_s : u""_s) + (p->ssl ? u"S"_s : u""_s);
    }
    QCOMPARE(puertos, (QStringList{u"25"_s, u"25AS"_s, u"465AS"_s, u"465AS"_s, u"587A"_s, u"587A"_s}));
    QVERIFY(!ReglasEmpresa::PreajusteCorreo(u"gmail"_s));
    QVERIFY(!ReglasEmpresa::PreajusteCorreo(u"Mi servidor"_s));
}

// Rows give the filter name, the typed text and what survives. Backspace and enter always pass,
// while the other control characters shown are dropped. Some filters turn Ñ into N instead of
// dropping it.
void tst_ReglasEmpresa::filtros_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("queda");
    QTest::newRow("series: solo mayusculas y enie") << "SoloLetrasSinEspacio" << "AbÑ1- " << "AÑ";
    QTest::newRow("libre: sin minusculas ni coma") << "SoloNumerosLetras" << "A1a,./-+* Ñ" << "A1./-+* Ñ";
    QTest::newRow("letras: sin digitos") << "SoloLetras" << "A1. " << "A. ";
    QTest::newRow("digitos") << "SoloNumeros" << "1a2" << "12";
    QTest::newRow("clave: sin W ni enie") << "SoloNumLetrasSinEspacio" << "AWÑ-/1" << "A-/1";
    QTest::newRow("calculos: varios puntos") << "SoloNumerosCalculos" << "1.2.3,4" << "1.2.34";
    QTest::newRow("url: enie como N") << "SoloURL" << "AÑa/" << "AN/";
    QTest::newRow("dominio: Ñ como N, ñ pasa") << "SoloDominio" << "Ññ_:a.b-c" << "Nña.b-c";
    QTest::newRow("correo: arroba y tilde, sin blanco ni coma") << "SoloMail" << "a@b ~,Ñ" << "a@b~N";
    QTest::newRow("retroceso y enter pasan") << "SoloNumeros" << "\b\r" << "\b\r";
    QTest::newRow("otros controles no") << "SoloNumerosLetras" << "\x03\x16\x18" << "";
}

void tst_ReglasEmpresa::filtros()
{
    QFETCH(QString, filtro);
    QFETCH(QString, tecleado);
    QFETCH(QString, queda);
    // Rows name the filter as text, and this table turns that name into the window's filter
    // function.
    const QHash<QString, FiltroTeclas::Filtro> filtros = {
        {u"SoloLetrasSinEspacio"_s, frmEmpresasuc::SoloLetrasSinEspacio},
        {u"SoloNumerosLetras"_s, frmEmpresasuc::SoloNumerosLetras},
        {u"SoloLetras"_s, frmEmpresasuc::SoloLetras},
        {u"SoloNumeros"_s, frmEmpresasuc::SoloNumeros},
        {u"SoloNumLetrasSinEspacio"_s, frmEmpresasuc::SoloNumLetrasSinEspacio},
        {u"SoloNumerosCalculos"_s, frmEmpresasuc::SoloNumerosCalculos},
        {u"SoloURL"_s, frmEmpresasuc::SoloURL},
        {u"SoloDominio"_s, frmEmpresasuc::SoloDominio},
        {u"SoloMail"_s, frmEmpresasuc::SoloMail},
    };
    // Catches a misspelt filter name in the data, which would otherwise silently build a filter
    // from a default value.
    QVERIFY(filtros.contains(filtro));
    // Mayusculas::No keeps lower-case letters as typed, so each row shows what the filter alone
    // removes.
    const FiltroTeclas filtroTeclas(filtros.value(filtro), FiltroTeclas::Mayusculas::No);
    QCOMPARE(filtroTeclas.Filtrar(tecleado), queda);
}

KANTELO_PRUEBA(tst_ReglasEmpresa)
#include "tst_ReglasEmpresa.moc"
