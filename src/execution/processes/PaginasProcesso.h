#pragma once

#include <QList>
#include <QString>

// What the process window's pages of one process read and decide beside the
// debts: the court-cost rights, the petitions and the tabs of "Partes e
// Arquivos", the origins of the scanned documents.

// The two flags the court-costs frame is opened with.
struct TDireitosDespesas
{
    bool Gerencia = false;   // may include, change and delete
    bool Botoes = false;     // the buttons are shown
};

// tramitaQualquer: the user holds KOLT_TRAM_TDPRO; gereDespesas:
// KOLT_GERE_DESPJ; acordoPreAjuizado: ACPREAJU of KOLT is "S".
TDireitosDespesas DireitosDespesasProcesso(int statusProcesso, bool tramitaQualquer, bool gereDespesas,
                                           bool acordoPreAjuizado);
// The same with the rights and the parameter read now.
TDireitosDespesas DireitosDespesasProcesso(int statusProcesso);

// The tabs of "Partes e Arquiv&os".
struct TAbasPartes
{
    bool Manual = false;       // "Petição Manual": the process has petitions
    bool Eletronica = false;   // "Peticionamento e Intimação Eletrônica" and "Partes do Processo"
    bool Nenhuma() const { return !Manual && !Eletronica; }
};
TAbasPartes AbasPartes(bool temPeticoes, bool eletronico);

// The petitions of a process (:EXECUCAO) with their lot and model, and the
// data of the process a petition layout prints, for the server in use. The
// lot's state STUACAO_LOTE is "Ativo" (1), "Inativo" (0), "Finalizado" (2)
// or empty. umaPeticao: only the petition :PETICAO, the rows a petition's
// layout is printed over.
QString SqlPeticoesProcesso(bool umaPeticao = false);
// ID_RELATORIO of the petition's model; 0 when none.
int LayoutPeticao(int peticao);
// ELETRONICO of the process is 1.
bool ProcessoEletronico(int execucao);

// An origin of the process's debts whose scanned documents get a tab of
// their own: a property of an IPTU debt or a business of a PONF debt.
struct TOrigemDocumentosProcesso
{
    qint64 Id = 0;        // REFERENCIAL of the register
    QString Modulo;       // IPTU, PONF
    QString Tabela;       // DRYX_IMOVEIS, DRYX_MOBILIARIO
    QString Inscricao;
    QString Titulo() const { return QStringLiteral("Documentos da Inscrição ") + Inscricao; }
};
// Each distinct origin once, by module and inscription.
QList<TOrigemDocumentosProcesso> OrigensDocumentosProcesso(int execucao);
