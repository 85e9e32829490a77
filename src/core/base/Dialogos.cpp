#include "Dialogos.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace Dialogos {

namespace {

class DialogosQt : public Puerto {
public:
    QString AbrirArchivo(QWidget *padre, const QString &titulo, const QString &carpeta,
                         const QString &filtro) override
    {
        return QFileDialog::getOpenFileName(padre, titulo, carpeta, filtro);
    }
    QString GuardarArchivo(QWidget *padre, const QString &titulo, const QString &ruta,
                           const QString &filtro) override
    {
        return QFileDialog::getSaveFileName(padre, titulo, ruta, filtro);
    }
    QString ElegirCarpeta(QWidget *padre, const QString &titulo, const QString &carpeta) override
    {
        return QFileDialog::getExistingDirectory(padre, titulo, carpeta);
    }
    QString ElegirImpresora(QWidget *padre, const QString &actual) override
    {
        QPrinter impresora;
        // A stored name of a printer no longer installed opens on the default one.
        if (!actual.isEmpty() && !QPrinterInfo::printerInfo(actual).isNull())
            impresora.setPrinterName(actual);
        QPrintDialog dialogo(&impresora, padre);
        if (dialogo.exec() != QDialog::Accepted)
            return {};
        return impresora.printerName();
    }
    bool PedirTexto(QWidget *padre, const QString &titulo, const QString &etiqueta, QString &texto,
                    bool oculto) override
    {
        bool aceptado = false;
        const QString respuesta = QInputDialog::getText(padre, titulo, etiqueta,
                                                        oculto ? QLineEdit::Password : QLineEdit::Normal,
                                                        texto, &aceptado);
        if (aceptado)
            texto = respuesta;
        return aceptado;
    }
};

Puerto *g_instalado = nullptr;

} // namespace

void Instalar(Puerto *puerto)
{
    g_instalado = puerto;
}

Puerto &Actual()
{
    if (g_instalado)
        return *g_instalado;
    static DialogosQt qt;
    return qt;
}

} // namespace Dialogos
