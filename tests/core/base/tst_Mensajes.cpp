/*
 * Checks that while a MensajesGrabadora exists, Mensajes::Mostrar records each text and title
 * instead of showing a box, and returns the answer set with Responder.
 */
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"

#include <QTest>

class tst_Mensajes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void grabadoraGuardaYResponde();
};

void tst_Mensajes::grabadoraGuardaYResponde()
{
    MensajesGrabadora grabadora;
    grabadora.Responder(Mensajes::Respuesta::No);
    QCOMPARE(Mensajes::Mostrar(QStringLiteral("¿Salir?"), Mensajes::Icono::Pregunta, Mensajes::Botones::SiNo),
             Mensajes::Respuesta::No);
    // Shown with the default icon and buttons, the second message answers Aceptar and gets the
    // default title.
    QCOMPARE(Mensajes::Mostrar(QStringLiteral("Listo")), Mensajes::Respuesta::Aceptar);
    QCOMPARE(grabadora.textos(), QStringList({QStringLiteral("¿Salir?"), QStringLiteral("Listo")}));
    QCOMPARE(grabadora.mensajes().at(1).titulo, QStringLiteral("Kantelo"));
}

KANTELO_PRUEBA(tst_Mensajes)
#include "tst_Mensajes.moc"
