#pragma once

#include "core/base/Dialogos.h"

#include <QStringList>

#include <optional>

// The dialogs answer from the script while it lives: the save dialog gives
// 'archivo' (empty: a cancel) and notes what it proposed, the open dialog
// gives 'abrir' (empty: a cancel) and notes where it opened, the folder
// choice is cancelled, the input box gives 'respuesta' (none: a cancel), the
// printer dialog the next of 'impresoras' (none or empty: a cancel).
class DialogosGuion : public Dialogos::Puerto {
public:
    DialogosGuion() { Dialogos::Instalar(this); }
    ~DialogosGuion() override { Dialogos::Instalar(nullptr); }

    QString AbrirArchivo(QWidget *, const QString &, const QString &carpeta, const QString &filtro) override
    {
        carpetaAbierta = carpeta;
        filtroAbierto = filtro;
        return abrir;
    }
    QString GuardarArchivo(QWidget *, const QString &, const QString &ruta, const QString &filtro) override
    {
        propuesta = ruta;
        filtroPedido = filtro;
        return archivo;
    }
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return {}; }
    bool PedirTexto(QWidget *, const QString &, const QString &, QString &texto, bool oculto) override
    {
        ++pedidos;
        todosOcultos = todosOcultos && oculto;
        if (!respuesta)
            return false;
        texto = *respuesta;
        return true;
    }
    QString ElegirImpresora(QWidget *, const QString &actual) override
    {
        impresorasPedidas << actual;
        return impresoras.isEmpty() ? QString() : impresoras.takeFirst();
    }

    QString archivo;
    QString propuesta;
    QString abrir; // what the open dialog gives (empty: a cancel)
    QString carpetaAbierta;
    QString filtroAbierto;
    QString filtroPedido;

    std::optional<QString> respuesta;
    int pedidos = 0;
    bool todosOcultos = true;

    QStringList impresoras;
    QStringList impresorasPedidas; // the printer each dialog opened on
};
