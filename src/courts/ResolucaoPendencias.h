#pragma once

#include "PeticionamentoIntermediario.h"

#include <QHash>
#include <QList>
#include <QString>

class IControleProgresso;
class TConjuntoDados;

// The bulk resolution of the panel's pending items: for processes and
// subpoenas never answered it generates intermediate petitions from
// petition profiles, and for every kind it can finalise the drafts and send
// them to the court, optionally attaching a reminder to each process whose
// petition was sent. What failed is returned as a log.
//
// Each resolution runs its processes one after another: each process's
// writes are one unit of their own, confirmed before the next process and
// never open while the court answers; a process that fails is left as it
// was and the others go on; a stop is read between processes.

// "Processo não respondido" and "Intimação não respondida".
enum TConfigNaoRespondida { cnNenhuma = 0, cnGerar = 1, cnFinalizar = 2, cnEnviar = 3 };
// "Resposta de intimação não enviada".
enum TConfigResposta { crNenhuma = 0, crFinalizar = 1, crEnviar = 2, crAmbas = 3 };
// "Peticionamento intermediário não enviado".
enum TConfigIntermediaria { ciNenhuma = 0, ciFinalizar = 1, ciEnviar = 2, ciAmbas = 3 };

// One row of the pending list.
struct TPendenciaResolver
{
    bool Selecionada = true;
    int IDExecucao = 0;
    QString ProcessoCNJ;
    int IDPendencia = -1;
    int Sugestao = 0;       // TP_EVENTO
    QString IDsEvento;
    int IDIntimacao = 0;
    int IDPeticionamento = 0;
    int StEnvio = 0;
    int IDProcurador = 0;
};

// A profile a suggested action may answer with.
struct TPerfilResposta
{
    int ID = 0;
    QString Descricao;
    int Evento = 0;   // the suggested action code it serves
};

// A suggested action of the ticked rows.
struct TSugestaoResolucao
{
    int Acao = 0;
    QString Texto;
    int Processos = 0;
    int Perfil = 0;   // the profile chosen; TResolucaoPendencias::SemPerfil: none
};

// A line of the log of what was not resolved.
struct TLogResolucao
{
    int IDExecucao = 0;
    int IDIntimacao = 0;
    QString Motivo;
    QString Acao;
};

class TResolucaoPendencias
{
public:
    static constexpr int SemPerfil = -2;
    static inline const QString TextoSemPerfil = QStringLiteral("<<Nenhum perfil selecionado>>");

    struct TOpcoes
    {
        int Processo = cnEnviar;
        int Intimacao = cnEnviar;
        int Resposta = crAmbas;
        int Intermediaria = ciAmbas;
        int Lembrete = 0;      // the reminder attached after a send; 0: none
        int IDProcurador = 0;  // the logged-in user's attorney
        QHash<int, int> PerfilPorAcao;
    };

    // The value of a group of three check items (each enabled only while
    // the ones before are ticked) and of a group of two independent ones.
    static int ValorTresItens(bool primeiro, bool segundo, bool terceiro);
    static int ValorDoisItens(bool primeiro, bool segundo);
    // The text shown for a group's value; grupo 0 to 3 in the window's
    // order.
    static QString TextoOpcao(int grupo, int valor);

    // The "none" row, then every intermediate profile (action 0), the
    // profiles of type 9 also for action -1, and each profile linked to an
    // event type for that type.
    static QList<TPerfilResposta> LerPerfis();
    // The choices of an action: "none" and its profiles.
    static QList<TPerfilResposta> PerfisDaAcao(const QList<TPerfilResposta> &perfis, int acao);
    // The suggested actions of the ticked rows, by code, each preset to its
    // only profile, else to none.
    static QList<TSugestaoResolucao> Sugestoes(const QList<TPendenciaResolver> &pendencias,
                                               const QList<TPerfilResposta> &perfis);

    // The rows of a pending list made by TPendenciasPainel::CriarCampos;
    // ticked: the rows whose SELECAO is set.
    static QList<TPendenciaResolver> Pendencias(TConjuntoDados &lista);

    explicit TResolucaoPendencias(TServicosPeticionamento servicos = TServicosPeticionamento::Padrao());

    // Runs the four resolutions in order over the ticked rows; returns the
    // log. progresso may be null.
    QList<TLogResolucao> Resolver(const QList<TPendenciaResolver> &pendencias, const TOpcoes &opcoes,
                                  IControleProgresso *progresso);

private:
    void GerarPeticoes(const QList<TPendenciaResolver> &itens, const TOpcoes &opcoes, bool intimacao,
                       IControleProgresso *progresso);
    void ResolverExistentes(const QList<TPendenciaResolver> &itens, const TOpcoes &opcoes, bool resposta,
                            IControleProgresso *progresso);
    // Sends the stored petition; logs a failure; attaches the reminder after
    // a send.
    void Enviar(TPeticionamentoIntermediario &modelo, const TPendenciaResolver &item, int idPeticionamento,
                const TOpcoes &opcoes, int procurador, const QString &acao, bool comIntimacao);
    void Registrar(const TPendenciaResolver &item, bool comIntimacao, const QString &motivo, const QString &acao);

    TServicosPeticionamento FServicos;
    QList<TLogResolucao> FLog;
};
