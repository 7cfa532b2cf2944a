#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class TClickLabel;
class TGradBtn;
class TPictureBox;
class TRoundPanel;

// The settings form: a container of controls only; TExtraHandler gives them their life.
// Only pnlExtra is ever shown (hosted in the main panel). Its controls sit at their pixel
// places in the 598 x 504 panel.
class TfrmExtra {
public:
    TfrmExtra();
    ~TfrmExtra();
    TfrmExtra(const TfrmExtra&) = delete;
    TfrmExtra& operator=(const TfrmExtra&) = delete;

    TRoundPanel* pnlExtra;
    TRoundPanel* pnlFrame; // frame and caption
    QLabel* lblVersie;

    QLabel* lblLanguage;
    QComboBox* cmbxTaal;

    QLabel* lblHints;
    TPictureBox* imgHintsJa;
    TClickLabel* lblHintsJa;
    TPictureBox* imgHintsNee;
    TClickLabel* lblHintsNee;

    QLabel* lblOudModel;
    TPictureBox* imgOudModelJa;
    TClickLabel* lblOudModelJa;
    TPictureBox* imgOudModelNee;
    TClickLabel* lbllblOudModelNee;

    QLabel* lblBestand;
    QComboBox* cmbxLaden;
    TGradBtn* ButLaden;
    TGradBtn* ButOpslaan;
    TGradBtn* butVerwijderen;
    TGradBtn* butImport;
    TGradBtn* butExport;
    QProgressBar* Gauge1;

    QLabel* lblLocatie;
    QLabel* lblLand;
    QComboBox* cmbxLand;
    QLabel* lblPlaats;
    QComboBox* cmbxPlaats;
    QLineEdit* edLonEB;
    QLineEdit* edLonEBmin;
    QComboBox* cmbxLonEW;
    QLineEdit* edLatEB;
    QLineEdit* edLatEBmin;
    QComboBox* cmbxLatNS;
    QWidget* ImgCoords;
    QLabel* lblDaylight;
    QLabel* lblSunRise;
    QLabel* lblZonOp;
    QLabel* lblSunSet;
    QLabel* lblZonOnder;

    // The six coordinate controls, enabled only for the own location.
    QWidget* coordinateControls[6];

    // A coordinate edit that holds no valid number is drawn red.
    static void MarkInvalid(QLineEdit* edit, bool invalid);

private:
    // The panel lives in its host while shown; it goes with the form unless the host took it first.
    QPointer<QWidget> m_owned;
};
