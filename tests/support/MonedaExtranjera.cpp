/*
 * Drives a sales window to generate in dollars without an exchange rate, then checks the refusal
 * that follows. GenerarSinTipoCambio runs first, with a MensajesGrabadora recording the messages.
 */
#include "MonedaExtranjera.h"

#include "SalidasEncabezado.h"
#include "Teclado.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace MonedaExtranjera {

void GenerarSinTipoCambio(QComboBox *txtMoneda, CajaNumero *tdbTipoCambio, QPushButton *cmdGenerar,
                          MensajesGrabadora &mensajes)
{
    QWidget *ventana = txtMoneda->window();
    ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ventana));
    EscogerDeLista(txtMoneda, Dolares);
    SalidasEncabezado::SalirConTab(txtMoneda);
    QCOMPARE(mensajes.textos(), QStringList{PideTipoCambio});
    // Clears the reminder left by leaving the currency box, so RevisarRechazo sees only what the
    // click produces.
    mensajes.limpiar();
    QVERIFY(tdbTipoCambio->Vacia());
    QVERIFY(cmdGenerar->isEnabled());
    QTest::mouseClick(cmdGenerar, Qt::LeftButton);
}

void RevisarRechazo(const CajaNumero *tdbTipoCambio, const MensajesGrabadora &mensajes)
{
    QCOMPARE(mensajes.textos(), QStringList{PideTipoCambio});
    QCOMPARE(mensajes.mensajes().constFirst().icono, Mensajes::Icono::Ninguno);
    QCOMPARE(mensajes.mensajes().constFirst().titulo, Mensajes::TituloAplicacion);
    // QTRY waits, since the focus may reach the rate box only after the message.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<const QWidget *>(tdbTipoCambio));
    QVERIFY(tdbTipoCambio->Vacia());
}

} // namespace MonedaExtranjera
