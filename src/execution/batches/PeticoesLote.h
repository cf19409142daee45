#pragma once

#include "Banco.h"
#include "BancoSQL.h"
#include "ExecucaoLote.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class IControleProgresso;
class TConjuntoDados;

// Petition lots (KOLT_PETICAO_LOTE), their petitions (KOLT_PETICAO, one per
// execution process and lot) and the petition models (KOLT_PETICAO_MODELO):
// the lot states, the quick filter of the lot list, the critique and
// closing of a lot, the models and their assignment, the removal and the
// printing of petitions. No widgets here: the windows ask their questions
// and show the refusals (ERecusa) these functions throw.

enum class TStatusLotePeticao { Inativo = 0, Ativo = 1, Finalizado = 2 };
// "Inativo", "Ativo", "Finalizado"; empty for any other code.
QString TextoStatusLotePeticao(int status);

// A condition and the values it binds, built together so that no typed
// value ever becomes SQL text.
struct TCondicaoPeticao
{
    QString Texto = QStringLiteral("0=0");
    TValoresSQL Valores;

    QString Valor(const QString &nome, const QVariant &valor)
    {
        Valores.append({nome, valor});
        return u':' + nome;
    }
};

// The kinds of the lot list's quick filter, in the order of its list.
enum class TFiltroRapidoLote { Todos = 0, Numero = 1, Descricao = 2, DataAbertura = 3 };

// The lot list's condition over KOLT_PETICAO_LOTE P. An empty value (or a
// number or date that does not read) with any kind but Todos is refused
// with "Filtro Inválido". The description is a prefix ignoring case, its
// "%" and "_" taken as themselves; the date is that whole day.
TCondicaoPeticao FiltroRapidoLotes(TFiltroRapidoLote tipo, const QString &valor);

struct TLotePeticao
{
    int Lote = 0;
    QDateTime Abertura;
    int Status = 1;
    int Usuario = 0;
    QString NomeUsuario;
    QString Descricao;
};

class TLotesPeticao
{
public:
    // The lots that pass the filter, active and closed ones only unless
    // exibirInativos, by number.
    static QList<TLotePeticao> Listar(const TCondicaoPeticao &filtro, bool exibirInativos);
    // The lot; ERecusa when it does not exist.
    static TLotePeticao Ler(int lote);

    // A new active lot, stamped with the server's date and the user; its
    // key is taken under the table's lock in the inserting unit.
    static int Criar(const QString &descricao, const QString &conexao = AliasPadrao);
    // 1 becomes 0 and 0 becomes 1, the date and user stamped again; a
    // closed lot is refused.
    static void AlternarAtivacao(int lote);
    // Refuses a lot with petitions and a closed lot; otherwise deletes it.
    static void Excluir(int lote);
    // Closes the lot (state 2) after a critique of the lot that finds
    // nothing, in one unit; refused otherwise.
    static void Encerrar(int lote);

    static inline const QString MensagemComPeticoes = QStringLiteral(
        "Não é possivel excluir um lote com petições adicionadas!\rPara excluir, remova as petições vinculadas ao lote.");
};

// The petition list of a lot: the statement whose rows the windows show and
// the layouts print, with :LOTE bound (and :PETICAO when umaPeticao); its
// SELECIONADO and CRITICA start at 0 for the window's marks.
QString SqlListaPeticoes(bool umaPeticao = false);

// One row of the petition list as the logic reads it.
struct TPeticao
{
    int Peticao = 0;
    int Execucao = 0;
    int Modelo = 0;          // 0: none assigned
    QString Processo;
};

// The critique result of a petition: 0 none, 1 another petition of the
// process for a model of the same status, 2 a status divergent from its
// model (or no model).
enum class TCriticaPeticao { Nenhuma = 0, Anterior = 1, Divergente = 2 };

class TPeticoesLote
{
public:
    static QList<TPeticao> Listar(int lote);
    static int Quantidade(int lote);

    // The critique of every petition of the lot, read in one statement,
    // by petition.
    static QHash<int, int> Criticar(int lote);
    static bool Aprovada(const QHash<int, int> &critica);

    // Sets the model of the petitions of an active lot in one unit and
    // gives how many were changed. No active model: "Não existe nenhum
    // modelo para ser atribuído"; none changed: "Selecione ao menos uma
    // inscrição para que seja atribuido o modelo".
    static int AtribuirModelo(int lote, const QList<int> &peticoes, int modelo);

    // Removes the petitions of an active lot, each in its own unit, under
    // the progress; a stop keeps those already removed.
    static TResultadoLote Remover(int lote, const QList<TPeticao> &peticoes, IControleProgresso *progresso);

    // Prints the petitions of a closed lot (peticao 0: all, in stored
    // order; else that one): for each, the one-row list of the petition is
    // opened and handed with its model's layout to imprimir. Refuses a lot
    // without petitions ("Não há petições adicionadas para impressão!").
    static int Imprimir(int lote, int peticao,
                        const std::function<void(int layout, TConjuntoDados &peticao)> &imprimir);
};

// A petition model.
struct TModeloPeticao
{
    int Modelo = 0;          // 0: a new one
    int StatusExecucao = 0;  // 0 "Em Aberto" ... 6 "Desmembrado"
    int Relatorio = 0;       // REFERENCIAL of a layout of kind 5
    QString Descricao;
    QString DescricaoRelatorio;
    int Status = 1;
};

class TModelosPeticao
{
public:
    // Active models only unless exibirInativos.
    static QList<TModeloPeticao> Listar(bool exibirInativos);
    static QList<TModeloPeticao> Ativos() { return Listar(false); }
    // The petition layouts (module KOLT, kind 5): key and description.
    static QList<QPair<int, QString>> Layouts();

    // Inserts (Modelo 0, active, key under the table's lock) or rewrites
    // the model; gives its key. A model without a description is refused.
    static int Salvar(const TModeloPeticao &modelo);
    static void AlternarStatus(int modelo);
    // "Há Inscrições utilizando esse modelo!" when a petition uses it.
    static void Excluir(int modelo);
};

// The layouts' links to the reasons of procedural occurrences
// (KOLT_PETICIONAMENTO_TRAMITACAO). Linking needs KOLT_GERE_GELAY.
struct TMotivoVinculavel
{
    int Motivo = 0;
    QString Descricao;
    double Valor = 0;
};

class TVinculosTramitacao
{
public:
    // Active reasons with a value above 0 not yet linked to the layout.
    static QList<TMotivoVinculavel> Disponiveis(int layout);
    static QList<TMotivoVinculavel> Vinculados(int layout);
    static void Vincular(int layout, int motivo);
    static void Desvincular(int layout, int motivo);
};
