#pragma once

#include "DividaAtual.h"

#include <QByteArray>
#include <QString>

class TConjuntoDados;

// The notices issued for a debt: the detail rows of the debt (and of its
// module) whose notice belongs to a batch that reached the printing step
// (ST_ETAPA 3). Notices of batches still being built do not show.
//
// Fields of the list: IDNOTIFICACAOGERADA (hidden), SEQ_NUM "Seq. Número",
// SEQ_ANO "Seq. Ano", DTGERACAO "Dt Geração", LOTE "Lote", USUARIO
// "Usuário" (the user's full name), MODELO_NOTIFICACAO "Modelo
// Notificação", GUIA_GERADA "Guia de Quitação Gerada" ("Sim"/"Não"),
// MODELO_GUIA "Modelo Guia", and REFDOCUMENTO and ID_GUIA_QUITACAO
// (hidden; 0 without guide). The stored documents are read one at a time.

// Reads the notices of the debt into the data set (closed first), oldest
// first.
void AbrirNotificacoesDivida(TConjuntoDados &dados, const QString &conexao, const TDividaAtual &divida);

// The heading of the list: "Dívida: 12   Inscrição: 01.02   Módulo: IPTU
// Status: Em Aberto", or "Não há notificações para a dívida selecionada".
QString CabecalhoNotificacoes(const TDividaAtual &divida, bool temNotificacoes);

// The stored notice and the stored payoff guide of a notice (empty when
// none was stored).
QByteArray DocumentoNotificacao(const QString &conexao, int notificacao);
QByteArray GuiaNotificacao(const QString &conexao, int notificacao);

// The audit lines of a notice and of a guide shown to be printed.
void AuditarImpressaoNotificacao(int refDocumento, int divida);
void AuditarImpressaoGuia(int guia, int divida);
