// Distant terrain trees: one quad per tree turned to the camera, showing the tree's picture in the
// imposter texture; the texture's clear background is cut away. Unlit, both sides.
Shader "Hidden/TerrainEngine/BillboardTree" {
	Properties {
		_MainTex ("Imposter (RGB) Alpha (A)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Transparent-100" "IgnoreProjector" = "True" "RenderType" = "TreeBillboard" }
		Pass {
			Cull Off
			Lighting Off
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
					Vector 0 [_TreeBillboardCameraRight]
					Vector 1 [_TreeBillboardCameraUp]
					Vector 2 [_TreeBillboardCameraPos]
					Vector 3 [_TreeBillboardDistances]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main ()
{
  // Every corner starts at the tree's foot; the second coordinate holds its offset across and up,
  // turned to the camera the imposter's pictures were taken from.
  highp vec4 pos = _glesVertex;
  highp vec2 ground = pos.xz - _TreeBillboardCameraPos.xz;
  pos.xyz += _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
  gl_Position = glstate_matrix_mvp * pos;
  xlv_TEXCOORD0 = vec2 (_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
  // Trees beyond the tree distance are not drawn.
  xlv_COLOR = vec4 (_glesColor.rgb, dot (ground, ground) > _TreeBillboardDistances.x ? 0.0 : 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  if (c.a < 0.5)
    discard;
  gl_FragColor = vec4 (c.rgb, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
					Vector 0 [_TreeBillboardCameraRight]
					Vector 1 [_TreeBillboardCameraUp]
					Vector 2 [_TreeBillboardCameraPos]
					Vector 3 [_TreeBillboardDistances]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
in vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
out mediump vec2 xlv_TEXCOORD0;
out lowp vec4 xlv_COLOR;
void main ()
{
  // Every corner starts at the tree's foot; the second coordinate holds its offset across and up,
  // turned to the camera the imposter's pictures were taken from.
  highp vec4 pos = _glesVertex;
  highp vec2 ground = pos.xz - _TreeBillboardCameraPos.xz;
  pos.xyz += _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
  gl_Position = glstate_matrix_mvp * pos;
  xlv_TEXCOORD0 = vec2 (_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
  // Trees beyond the tree distance are not drawn.
  xlv_COLOR = vec4 (_glesColor.rgb, dot (ground, ground) > _TreeBillboardDistances.x ? 0.0 : 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in mediump vec2 xlv_TEXCOORD0;
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  if (c.a < 0.5)
    discard;
  _glesFragColor = vec4 (c.rgb, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES3" }
			}
		}
	}
}
