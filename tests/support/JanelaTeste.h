#pragma once

// The host of a window test (programs that link the shell's windows and the
// access library): a clerk logged in to the program's module with his keys,
// and the program's main window with its menu dispatcher.

#include "AmbienteTeste.h"
#include "ConfAcessos.h"
#include "Despachante.h"
#include "DireitosTeste.h"
#include "Info.h"
#include "JanelaModalTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// A database fixture (TesteBanco, TesteBancoDividas) for window tests: the
// session's folder is a fresh temporary one and the module the program's;
// EntrarComo logs a new clerk in. The session and the rights as they were
// are put back before the database goes.
template <class TBase>
class TesteJanela : public TBase
{
protected:
    void SetUp() override
    {
        TBase::SetUp();
        ASSERT_TRUE(TemQApplication());
        FCaminho = Info.Caminho;
        FUsuario = Info.Codigo_Usuario;
        FPasta = std::make_unique<QTemporaryDir>();
        Info.Caminho = FPasta->path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        ConfAcessos1().Limpar();
        Info.Caminho = FCaminho;
        Info.Codigo_Usuario = FUsuario;
        TBase::TearDown();
    }

    // A new clerk holding the keys becomes the session's user.
    void EntrarComo(int usuario, const QString &nome, const QStringList &chaves)
    {
        Info.Codigo_Usuario = usuario;
        CriarUsuarioTeste(usuario, nome);
        ConcederChavesTeste(usuario, chaves);
    }

    // Saves a picture of the window to the test pictures folder, named after
    // the server.
    void Capturar(QWidget &janela, const QString &nome)
    {
        const QString servidor = this->Postgres() ? QStringLiteral("_pg.png") : QStringLiteral("_fb.png");
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + servidor));
    }

private:
    std::unique_ptr<QTemporaryDir> FPasta;
    QString FCaminho;
    int FUsuario = 0;
};

// An MDI area on screen hosting module windows, each in a sub-window, as
// the main window hosts them: closing a sub-window asks its window first (a
// record in edit). The area owns what it hosts.
class TAreaTeste
{
public:
    explicit TAreaTeste(QSize tamanho = QSize(1200, 700))
    {
        Area.resize(tamanho);
        Area.show();
    }

    QMdiSubWindow *Hospedar(QWidget *janela)
    {
        QMdiSubWindow *sub = Area.addSubWindow(janela);
        sub->show();
        return sub;
    }

    QMdiArea Area;
};

// The program's main window: its MDI area, the menu dispatcher over them,
// and the windows of the registration given (the registry emptied first),
// shown at the size given (an empty size keeps the window's own). The
// windows left open and the registry are the test's to clear.
class TPrincipalTeste
{
public:
    TPrincipalTeste(void (*registrar)(), QSize tamanho = {})
        : Area(NovaArea(Principal))
        , Despachante(&Principal, Area)
    {
        LimparRegistroJanelas();
        registrar();
        if (tamanho.isValid())
            Principal.resize(tamanho);
        Principal.show();
    }

    TPrincipalTeste(const TPrincipalTeste &) = delete;
    TPrincipalTeste &operator=(const TPrincipalTeste &) = delete;

    // The window a menu Tag opened; null when none opened.
    template <class J>
    J *AbrirPeloMenu(int tag)
    {
        Despachante.AbreModulo(tag);
        if (Area->subWindowList().isEmpty())
            return nullptr;
        return qobject_cast<J *>(Area->subWindowList().last()->widget());
    }

    QMainWindow Principal;
    QMdiArea *Area;
    TDespachante Despachante;

private:
    static QMdiArea *NovaArea(QMainWindow &principal)
    {
        auto *area = new QMdiArea;
        principal.setCentralWidget(area);
        return area;
    }
};
