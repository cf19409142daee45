#pragma once

#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "SincronizaGrade.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPushButton>
#include <QString>

// The buttons and list grids of the documents' windows, built alike.

// A button named nome with the shared image of that index (-1: none).
inline QPushButton *BotaoDocumentos(const QString &texto, const char *nome, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setAutoDefault(false);
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

// A read-only grid of whole rows over the data set (none: bound later).
inline TGradeKolt *GradeDocumentos(const char *nome, TConjuntoDados *dados, QWidget *pai)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (dados != nullptr) {
        grade->setModel(dados);
        SincronizarGradeConjunto(grade, dados);
    }
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}
