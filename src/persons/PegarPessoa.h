#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

enum class TTipoPessoa { tFisica, tJuridica, tAmbos };

// The persons of a multiple selection: Codigos "(1, 5)" ready for an SQL
// IN list (empty when none), Descricao their names separated by ", ".
struct TVariosRegistros
{
    QString Codigos;
    QString Descricao;
};

// What the picker window is opened with, and what it hands back.
struct TPedidoSelecaoPessoa
{
    int Codigo = -1;
    QString Filtro;
    QString Titulo;
    bool Incremental = false;
    bool FiltraResultados = false;
    bool Multiplo = false;
};

struct TEscolhaPessoa
{
    int Codigo = 0;
    QString Nome;
    TVariosRegistros VariasPessoas;     // codes without the parentheses
};

// The picker window as the logic sees it; the windows library gives the
// real one, registered by the program (TFabrica). A kept window keeps its rows
// between two Exibir.
class IJanelaSelecaoPessoa
{
public:
    virtual ~IJanelaSelecaoPessoa() = default;
    // Shows the window modally; true when the clerk confirmed. escolha
    // holds the current row and the collected lists either way.
    virtual bool Exibir(const TPedidoSelecaoPessoa &pedido, TEscolhaPessoa &escolha) = 0;
};

// Lets a window ask the clerk for a person of ROJ_PESSOA: set Codigo (the
// one to show first), call Executar, read Codigo and Nome (-1 and empty
// after a cancel).
class TPegarPessoa
{
public:
    TPegarPessoa();
    ~TPegarPessoa();

    TPegarPessoa(const TPegarPessoa &) = delete;
    TPegarPessoa &operator=(const TPegarPessoa &) = delete;

    int Codigo() const { return F_Codigo; }
    void SetCodigo(int valor) { F_Codigo = valor; }
    QString Nome() const { return F_Nome; }
    QString Titulo() const { return F_Titulo; }
    void SetTitulo(const QString &valor) { F_Titulo = valor; }
    // A condition of the program over the query's aliases (p, f, j, e);
    // never a clerk's text. Empty or "0=0": none.
    QString Filtro() const { return F_Filtro; }
    void SetFiltro(const QString &valor) { F_Filtro = valor; }
    bool Incremental() const { return F_Incremental; }
    void SetIncremental(bool valor) { F_Incremental = valor; }
    bool FiltraResultados() const { return F_FiltraResultados; }
    void SetFiltraResultados(bool valor) { F_FiltraResultados = valor; }
    bool Estatico() const { return F_Estatico; }
    void SetEstatico(bool valor) { F_Estatico = valor; }
    const TVariosRegistros &VariasPessoas() const { return F_VariasPessoas; }
    bool Editavel() const { return F_Editavel; }
    void SetEditavel(bool valor) { F_Editavel = valor; }
    TTipoPessoa TipoDePessoa() const { return F_TipoPessoa; }
    void SetTipoDePessoa(TTipoPessoa valor) { F_TipoPessoa = valor; }
    QString DataBaseName() const { return F_DataBaseName; }
    void SetDataBaseName(const QString &valor) { F_DataBaseName = valor; }
    bool CarregarTudo() const { return F_CarregarTudo; }
    void SetCarregarTudo(bool valor);

    // Opens the picker (multiplo: several rows may be chosen). True when
    // the clerk confirmed. Throws EKoltErro when no window is installed.
    bool Executar(bool multiplo = false);
    // Frees a kept window (before the application's windows go).
    void LiberarJanela() { FTela.reset(); }

private:
    int F_Codigo = -1;
    QString F_Nome;
    QString F_Titulo;
    QString F_Filtro;
    bool F_Incremental = false;
    bool F_FiltraResultados = false;
    bool F_Estatico = false;
    TVariosRegistros F_VariasPessoas;
    bool F_Editavel = true;
    TTipoPessoa F_TipoPessoa = TTipoPessoa::tAmbos;
    QString F_DataBaseName;
    bool F_CarregarTudo = false;
    std::unique_ptr<IJanelaSelecaoPessoa> FTela;
};
