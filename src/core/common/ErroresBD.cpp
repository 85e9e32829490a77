/*
 * Reports failures of database work to the user. Each reporter first rolls back a transaction left
 * open, then picks a message. MostrarErrorBaseDatos tells a statement failure, shown in a detail
 * window, from a lost connection, which it tries to restore and then reports. MostrarErrorGeneral
 * maps two known contexts to fixed advice and shows any other error by number. DescribirErroresADO
 * turns a list of error entries into text.
 */
#include "ErroresBD.h"

#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "frmErrores.h"

namespace ModEstandar {

namespace {
const QString Crlf = QStringLiteral("\r\n");
}

void MostrarErrorBaseDatos(QWidget *, const QString &contexto, const ErrorManejado &error)
{
    // The failure's own list: the connection's last is another statement's
    // when the failure is the program's own refusal, or came after it.
    ErrorBD errores;
    // An error that carries no entries falls back to the connection's current errors.
    if (error.entradas.isEmpty())
        errores = ErroresConexion();
    else
        errores.entradas = error.entradas;
    // The rollback comes before any branch below, so every outcome leaves the data as it was
    // before the failed save.
    if (TransaccionAbierta != 0)
        Transaccion::DeshacerAbierta(ConexionPrincipal());

    // The save that failed may still be on the caller's stack; the
    // reconnection below is not part of it.
    Transaccion::FueraDelGuardado aparte;
    // NumeroGeneral or a closed connection counts as a lost link; any other error is a statement
    // failure on a live connection.
    const bool perdido = error.numero == ErrorBD::NumeroGeneral || !ConexionAbierta();
    if (!perdido) {
        frmErrores ventana;
        ventana.Errores = errores;
        ventana.strEn = contexto;
        // exec is modal: the follow-up message appears only after the user closes the detail
        // window.
        ventana.exec();
        Mensajes::Mostrar(QStringLiteral("Ha ocurrido un error, intentelo nuevamente"), Mensajes::Icono::Exclamacion);
        return;
    }

    // The connection is closed, so the check below starts from a closed connection.
    if (ConexionAbierta())
        ConexionPrincipal().close();
    if (VerificarConexion()) {
        Mensajes::Mostrar(QStringLiteral("No hay comunicacion, con el Servidor"), Mensajes::Icono::Exclamacion);
        return;
    }
    // The link is back, but what was being saved is not: say so.
    Mensajes::Mostrar(QStringLiteral("Se restableció la comunicación con el Servidor, pero la operación no se "
                                     "guardó. Repítala, por favor."),
                      Mensajes::Icono::Exclamacion);
}

void MostrarErrorGeneral(QWidget *, const QString &contexto, const ErrorManejado &error)
{
    if (TransaccionAbierta != 0)
        Transaccion::DeshacerAbierta(ConexionPrincipal());

    const QString clave = contexto.trimmed();
    // The context is trimmed and compared ignoring letter case.
    if (clave.compare(QLatin1String("InsrPartidasArray"), Qt::CaseInsensitive) == 0) {
        Mensajes::Mostrar(QStringLiteral("Ocurrio un error, Cambie en su sistema Operativo la Configuracion de "
                                         "Idioma Regional a Mexico, e intentelo nuevamente"),
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                          QStringLiteral("Insertando Partidas"));
        return;
    }
    // Here the context carries the error number as text and must match it exactly.
    if (clave == QLatin1String("-2147217900")) {
        Mensajes::Mostrar(QStringLiteral("Hay mas columnas INSERT que columnas VALUES, ó Cambie en su Sistema "
                                         "Operativo la Configuracion de Idioma Regional a Mexico, e intentelo "
                                         "nuevamente"),
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                          QStringLiteral("Insertando Partidas"));
        // Left set in CodigoError so that code running after this message can tell this case
        // apart.
        CodigoError = QStringLiteral("-2147217900");
        return;
    }
    // Any other context shows the handled error's number and description.
    Mensajes::Mostrar(QStringLiteral("Ha ocurrido un error, intentelo nuevamente ") + QString::number(error.numero) +
                          QStringLiteral(": ") + error.descripcion,
                      Mensajes::Icono::Exclamacion);
}

QString DescribirErroresADO(const ErrorBD *errores, const ErrorManejado &manejado)
{
    // A null list falls back to the connection's current errors.
    const ErrorBD &lista = errores ? *errores : ErroresConexion();
    QString texto;
    for (const ErrorBD::Entrada &e : lista.entradas) {
        texto += QStringLiteral("Número: ") + QString::number(e.numero) + Crlf;
        texto += QStringLiteral("Origen: ") + e.origen + Crlf;
        texto += e.descripcion + Crlf;
        texto += QStringLiteral("Nativo: ") + e.nativo + Crlf;
        texto += QStringLiteral("Estado SQL: ") + e.estadoSQL + Crlf;
        texto += QStringLiteral("* * * * * * * * * * * * * * *") + Crlf;
    }
    // The handled error is added only when its number is non-zero, after all entries, and ends
    // without a line break.
    if (manejado.numero != 0)
        texto += QStringLiteral("Error #") + QString::number(manejado.numero) + Crlf + manejado.descripcion + Crlf +
                 QStringLiteral("Fuente:") + manejado.origen;
    return texto;
}

} // namespace ModEstandar
