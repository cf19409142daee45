#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// What the windows of the shell use of the data dictionary: the filter
// composer and the change-memory viewer. The dictionary's windows plug in
// here at program start; until they do, the composer offers nothing (its
// dialog is never applied) and the viewer only checks its table.

// One field offered to the filter composer.
struct TCampoFiltro
{
    int Numero = 0;              // order of declaration, from 1
    QString NomeCampo;           // column expression as written in the condition ("u.NOME")
    QString NomeApresentacao;    // caption
    QChar Tipo;                  // 'C' text, 'N' number, 'D' date
    int Tamanho = 0;
    int Decimais = 0;
    QString Tabela;              // value table registered for the field; "nil": none
    QString CharCase;            // letter case of the value editor, upper-cased ("ECNORMAL")
    QString TabelaDic;           // dictionary sub-table
    QString Competencia;
    int OrdemFiltro = 1999;
};

// The non-visual filter composer of a window.
class TConstrutorDeFiltro
{
public:
    enum TModo { moSQL, moSTR };

    TModo Mode = moSQL;
    bool ExibeLimite = true;     // false: the dialog offers no row-limit control
    int Limite = 0;              // row limit kept by the dialog
    // The condition of the last Executar (an SQL condition in moSQL, a
    // readable text in moSTR); empty when every condition was cleared.
    // Callers put "WHERE " in front of it when it is not empty.
    QString Resultado;

    void AddCampos(const QString &ANomeCampo, const QString &ANomeApres, QChar ATipo, int ATamanho,
                   int ADecimal, const QString &ATabela, const QString &ACharCase,
                   const QString &TabelaDic = QString(), const QString &Compet = QString());
    const QList<TCampoFiltro> &Campos() const { return FCampos; }

    // Shows the dialog "Filtragem de Dados" over the declared fields; true
    // when the user applied the filter. Resultado is set either way.
    bool Executar();

private:
    QList<TCampoFiltro> FCampos;
};

// The composer's dialog, installed by the dictionary's windows (tests
// install a scripted one). It sets Resultado and answers whether the user
// applied the filter.
using TDialogoFiltro = std::function<bool(TConstrutorDeFiltro &construtor)>;
void InstalarDialogoFiltro(TDialogoFiltro dialogo);

// The change-memory viewer "Memória do Registro Corrente".
class TF_Mem
{
public:
    // Shows the memory rows of one key of a register's "_M" table, newest
    // first. Tamanho_CampoChave is 0 for a numeric key. A table that does
    // not exist on the main connection gives "Tabela de Memória não
    // encontrada !" and nothing else.
    static void Executa(const QString &Tabela, const QString &NomeCampoChave, const QVariant &CampoChave,
                        int Tamanho_CampoChave, const QString &ChaveAcess, const QString &NomeTela,
                        const QString &Referencial, const QString &InscOrig);
};

// The viewer's window, installed by the dictionary's windows; called only
// when the table exists.
struct TPedidoMemoria
{
    QString Tabela;
    QString NomeCampoChave;
    QVariant CampoChave;
    int Tamanho_CampoChave = 0;
    QString ChaveAcess;
    QString NomeTela;
    QString Referencial;
    QString InscOrig;
};
using TVisualizadorMemoria = std::function<void(const TPedidoMemoria &pedido)>;
void InstalarVisualizadorMemoria(TVisualizadorMemoria visualizador);
