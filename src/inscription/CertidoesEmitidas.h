#pragma once

#include <QDate>
#include <QString>

class TConjuntoDados;

// The certificates of properties and businesses emitted in a period, as the
// window "Certidões Emitidas" lists them.

// Orders a period: a final date before the initial one swaps them (both
// must be set).
void OrdenarPeriodoCertidoes(QDate &inicial, QDate &final);

// "Emitidas após ...", "Emitidas antes de ...", "Emitidas entre ... e ...",
// or "Nenhuma Pesquisa Efetuada" when pesquisado is false. A date not set
// leaves its side open.
QString SubtituloCertidoesEmitidas(bool pesquisado, const QDate &inicial, const QDate &final);

// Opens the list on AliasPadrao: INSCRICAO, CONTRIBUINTE, NUMERO_CERTIDAO
// ("n/yyyy"), TIPO_CERTIDAO, DATA, USUARIO ("Gerado pela WEB" for user
// 0), and hidden REFERENCIAL, TIPO, MODULO; from the start of the initial
// day to the end of the final day, either open when not set.
void PesquisarCertidoesEmitidas(TConjuntoDados &dados, const QDate &inicial, const QDate &final);
