/*
 * Checks the tax ID rule with no window of its own: ConForma against each shared case,
 * ConfiguraRFC on a box inside a shown window, and EnlazarGenericos tying two radio buttons to a
 * box. forma_data builds its rows from casosRFC, so one table drives both the plain shape check
 * and the box check. forma expects ConfiguraRFC to return true exactly when the shape is refused.
 */
#include "FabricaTerceros.h"
#include "Pruebas.h"

#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/common/ReglaRFC.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// The tax ID rule apart from any window: its shape over the shared cases,
// what a refusal shows, and the generic options beside the box.
class tst_ReglaRFC : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forma_data();
    void forma();
    void genericos();
};

void tst_ReglaRFC::forma_data()
{
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<bool>("valido");
    // Each shared case becomes one row named after it, so a failure names the case that broke.
    for (const CasoRFC &caso : casosRFC())
        QTest::newRow(caso.nombre) << caso.rfc << caso.valido;
}

void tst_ReglaRFC::forma()
{
    QFETCH(QString, rfc);
    QFETCH(bool, valido);
    QCOMPARE(ReglaRFC::ConForma(rfc), valido);

    QWidget ventana;
    auto *caja = new QLineEdit(&ventana);
    caja->setObjectName(u"txtRFC"_s);
    auto *otra = new QLineEdit(&ventana);
    ventana.show();
    // Focus starts on the other box, so the wait below shows that a refusal brings focus back to
    // caja.
    otra->setFocus();
    // It is created before the call, so any message the refusal shows is recorded here.
    MensajesGrabadora mensajes;
    QCOMPARE(ReglaRFC::ConfiguraRFC(caja, rfc), !valido);
    QCOMPARE(caja->palette().color(QPalette::Base), valido ? MarcasCaja::Blanco : MarcasCaja::Rechazado);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             valido ? QStringList() : QStringList{u"ZORVATFAC (validando RFC) | Configuracíon del RFC no valida"_s});
    // The wait polls for up to 1000 ms, because focus may return only after the call has finished.
    if (!valido)
        QVERIFY(QTest::qWaitFor([caja] { return caja->hasFocus(); }, 1000));
}

void tst_ReglaRFC::genericos()
{
    QWidget ventana;
    auto *caja = new QLineEdit(&ventana);
    auto *nacional = new QRadioButton(u"Nacional"_s, &ventana);
    auto *extranjero = new QRadioButton(u"Extranjero"_s, &ventana);
    auto *otra = new QLineEdit(&ventana);
    ReglaRFC::EnlazarGenericos(caja, nacional, extranjero);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));

    // The box starts with a non-generic ID, so the text that follows can only come from the
    // options.
    caja->setText(u"ABC010101AB1"_s);
    QTest::mouseClick(extranjero, Qt::LeftButton);
    QCOMPARE(caja->text(), u"XEXX010101000"_s);
    QVERIFY(extranjero->isChecked());
    QTest::mouseClick(nacional, Qt::LeftButton);
    QCOMPARE(caja->text(), u"XAXX010101000"_s);
    QVERIFY(nacional->isChecked() && !extranjero->isChecked());

    // Leaving the box with a generic tax ID keeps the option.
    caja->setFocus();
    otra->setFocus();
    QVERIFY(nacional->isChecked());

    // Another tax ID clears both when the box is left.
    caja->setFocus();
    caja->setText(u"ABC010101AB1"_s);
    otra->setFocus();
    // QTRY_VERIFY retries, because the options may clear only after the focus change has been
    // handled.
    QTRY_VERIFY(!nacional->isChecked() && !extranjero->isChecked());
}

KANTELO_PRUEBA(tst_ReglaRFC)
#include "tst_ReglaRFC.moc"
